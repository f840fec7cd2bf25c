#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

// Where the bytes of a save go, once the name the user gave has been looked at.
struct SaveTarget {
    enum class Kind {
        Descriptor, // one of this process's own open descriptors (/dev/stdout, /proc/self/fd/N)
        InPlace,    // a device, pipe, socket or another process's descriptor: written as it is
        Replace,    // an existing regular file: replaced whole by a renamed temporary file
        Create,     // nothing there yet: created through a renamed temporary file
    };
    Kind kind = Kind::Create;
    std::filesystem::path path; // absolute, with every symbolic link followed
    int descriptor = -1;        // Kind::Descriptor
    struct stat existing {};    // Kind::Replace: what the file is now

    std::filesystem::path Folder() const { return path.parent_path(); }
};

// Looks at path as a save would, before any byte is written: follows symbolic links (a dangling
// one names the file to create), and refuses what the save would fail on: a folder, a missing
// or unwritable folder, a file this user may not write. Fills target, or returns the reason
// ("Permission denied", "folder '/srv/logs': No such file or directory").
std::optional<std::string> ResolveSaveTarget(const std::string& path, SaveTarget& target);
