#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/DecompressingSource.h"
#include "convert/OutputPathCheck.h"

// An access log opened and not yet read. A conversion opens all its logs before it reads any, so
// that a missing one is told before the work and the files read are the files checked, whatever
// names log rotation gives them meanwhile.
class CAccessLogFile {
public:
    // Asked now and then while a wait goes on; true ends the wait.
    using StopQuery = std::function<bool()>;

    // Throws CConvertError "cannot open access log '<path>': <reason>", or "cannot read ..."
    // when the opened file cannot be looked at.
    explicit CAccessLogFile(std::string path);

    const std::string& Path() const { return m_path; }
    const FileIdentity& Identity() const { return m_identity; }
    // Size in bytes; nothing when the file has none to tell (a pipe).
    std::optional<std::int64_t> Size() const { return m_size; }

    // A pipe is opened without waiting for its writer, so that the other logs are checked at
    // once; read before a writer has come, it would seem empty. This waits until it has bytes
    // or its writer has come and gone, asking stopRequested (when given) every so often. True
    // at once for any other file and once waited; false when stopRequested said to stop.
    // Throws CConvertError "cannot read access log '<path>': <reason>".
    bool WaitForWriter(const StopQuery& stopRequested = {});
    // A pipe or device may keep its next bytes back for ever (a writer that stays silent), so
    // its reads end with CReadStopped once stopRequested says to stop. A regular file's reads
    // never wait and are left as they are.
    void StopReadsWhen(const StopQuery& stopRequested);

    // The open file, for the one reader that reads it.
    std::unique_ptr<CFileSource> TakeFile() { return std::move(m_file); }

private:
    std::string m_path;
    std::unique_ptr<CFileSource> m_file;
    FileIdentity m_identity;
    std::optional<std::int64_t> m_size;
    bool m_awaitingWriter = false;
};

// Throws CConvertError "access log '<later>' is the same file as access log '<earlier>'" when two
// of logs are one file under whatever names: its lines would count twice.
void RefuseRepeatedLogs(const std::vector<CAccessLogFile>& logs);
