#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "convert/DecompressingSource.h"
#include "convert/OutputPathCheck.h"

// An access log opened and not yet read. A conversion opens all its logs before it reads any, so
// that a missing one is told before the work and the files read are the files checked, whatever
// names log rotation gives them meanwhile.
class CAccessLogFile {
public:
    // Throws CConvertError "cannot open access log '<path>': <reason>", or "cannot read ..."
    // when the opened file cannot be looked at.
    explicit CAccessLogFile(std::string path);

    const std::string& Path() const { return m_path; }
    const FileIdentity& Identity() const { return m_identity; }
    // Size in bytes; nothing when the file has none to tell (a pipe).
    std::optional<std::int64_t> Size() const { return m_size; }

    // The open file, for the one reader that reads it.
    std::unique_ptr<CFileSource> TakeFile() { return std::move(m_file); }

private:
    std::string m_path;
    std::unique_ptr<CFileSource> m_file;
    FileIdentity m_identity;
    std::optional<std::int64_t> m_size;
};
