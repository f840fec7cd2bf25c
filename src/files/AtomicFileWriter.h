#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/ByteSink.h"

// Writes path so that it holds either its old content or the whole new one, never a part, even
// after a power cut or SIGINT, SIGTERM or SIGHUP: the bytes go to a temporary file in the same
// folder that only this user can open, which takes the old file's owner, group, mode and extended
// attributes (its ACL) before any byte is written, is flushed to the disk, and is then renamed
// over the target. A symbolic link stays and the file it names is replaced; a file with other
// hard links is replaced by a new one, as editors do. A pipe, device, socket or descriptor
// (/dev/stdout) is written in place, at its own offset, so appends keep what was there.
// produce writes the content into the sink it is given.
// Returns nothing on success, else the system's reason ("No space left on device"), said of the
// temporary file when making it or renaming it failed ("cannot create a temporary file in folder
// '/proc': No such file or directory").
std::optional<std::string> WriteFileAtomically(const std::string& path,
                                               const std::function<void(IByteSink&)>& produce);

// The reason WriteFileAtomically would fail on before writing anything (a missing or read-only
// folder, a folder as target, a file this user may not write), or nothing.
std::optional<std::string> CheckFileWritable(const std::string& path);

// Content that comes piece by piece over a long time (the lines a conversion skips) and reaches
// path whole on Commit, or not at all, as WriteFileAtomically writes it. A file to replace or to
// create gathers it in its own temporary file beside it, so that it takes room on the target's
// disk only, and is removed when the stream ends without Commit or a signal stops the program.
// A pipe, device or descriptor, which is written in place, gathers it in an unnamed temporary
// file and is given all of it on Commit.
class CAtomicFileStream {
public:
    CAtomicFileStream();
    // Without Commit, the target stays as it was.
    ~CAtomicFileStream();
    CAtomicFileStream(const CAtomicFileStream&) = delete;
    CAtomicFileStream& operator=(const CAtomicFileStream&) = delete;

    // Starts the content for path; the reason it cannot, as CheckFileWritable tells it, or the
    // system's reason the temporary file cannot be made.
    std::optional<std::string> Open(const std::string& path);
    // Adds bytes, buffered; the system's reason once a write has failed, which keeps the rest out.
    std::optional<std::string> Write(std::string_view bytes);
    // Writes out what the buffer holds; the system's reason when that fails.
    std::optional<std::string> Flush();
    // Puts the content at the path; the reason it could not.
    std::optional<std::string> Commit();

private:
    struct Gathering;
    std::unique_ptr<Gathering> m_gathering;
};
