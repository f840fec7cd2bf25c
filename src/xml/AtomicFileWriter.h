#pragma once

#include <functional>
#include <optional>
#include <string>

#include <pugixml.hpp>

// Writes path so that it holds either its old content or the whole new one, never a part, even
// after a power cut or SIGINT, SIGTERM or SIGHUP: the bytes go to a temporary file in the same
// folder that only this user can open, which takes the old file's owner, group, mode and extended
// attributes (its ACL) before any byte is written, is flushed to the disk, and is then renamed
// over the target. A symbolic link stays and the file it names is replaced; a file with other
// hard links is replaced by a new one, as editors do. A pipe, device, socket or descriptor
// (/dev/stdout) is written in place, at its own offset, so appends keep what was there.
// produce writes the content into the writer it is given.
// Returns nothing on success, else the system's reason ("No space left on device").
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(pugi::xml_writer&)>& produce);

// The reason WriteFileAtomically would fail on before writing anything (a missing or read-only
// folder, a folder as target, a file this user may not write), or nothing.
std::optional<std::string> CheckFileWritable(const std::string& path);
