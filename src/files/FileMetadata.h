#pragma once

#include <sys/stat.h>

#include <filesystem>

// Gives the file open at descriptor what the file at path had: its owner and group where this
// process may set them, its mode, and its extended attributes (a POSIX ACL among them). Called
// on a replacement before any byte is written to it. What may not be copied is left out, as
// "cp -p" does; the save goes on.
void CopyFileMetadata(const std::filesystem::path& path, const struct stat& existing,
                      int descriptor);
