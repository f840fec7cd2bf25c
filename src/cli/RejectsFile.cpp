/*
 * Gathers rejected lines in an anonymous temporary file while the conversion runs, then copies
 * them into the rejects file in one atomic write at Save. Add keeps only the first write error and
 * Save reports it without writing, so a failed run leaves an existing rejects file as it was.
 */
#include "cli/RejectsFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "convert/ConvertError.h"
#include "xml/AtomicFileWriter.h"

// The temporary file is opened at construction, so a failure to open it is reported before any
// line is converted.
CRejectsFile::CRejectsFile(std::string path) : m_path(std::move(path)), m_gathered(std::tmpfile()) {
    if (!m_gathered)
        throw CConvertError("cannot write rejects file '" + m_path +
                            "': no temporary file: " + std::strerror(errno));
}

void CRejectsFile::RefuseUnwritableTarget(const std::vector<std::string>& accessLogs) const {
    for (const std::string& accessLog : accessLogs) {
        std::error_code unknown;
        // The error_code form does not throw: a rejects file that does not yet exist only makes
        // equivalent false.
        if (std::filesystem::equivalent(accessLog, m_path, unknown))
            throw CConvertError("cannot write rejects file '" + m_path +
                                "': it is the access log being converted");
    }
    if (const auto reason = CheckFileWritable(m_path))
        throw CConvertError("cannot write rejects file '" + m_path + "': " + *reason);
}

void CRejectsFile::Add(std::int64_t lineNumber, RejectReason reason, std::string_view line) {
    // After the first failed write later lines are dropped, so the first error is the one
    // reported.
    if (m_gatherError)
        return;
    // Each record is "number TAB reason TAB line"; control characters in the line are escaped, so
    // a rejected line cannot add fields or records.
    const std::string record = std::to_string(lineNumber) + '\t' + std::string(ReasonText(reason)) +
                               '\t' + EscapeControlCharacters(line) + '\n';
    if (std::fwrite(record.data(), 1, record.size(), m_gathered.get()) != record.size())
        m_gatherError = std::strerror(errno);
}

std::optional<std::string> CRejectsFile::Save() {
    std::FILE* gathered = m_gathered.get();
    // Flushing and rewinding are needed before the gathered lines can be read back from the start;
    // they are skipped once an error is known.
    if (!m_gatherError && (std::fflush(gathered) != 0 || std::fseek(gathered, 0, SEEK_SET) != 0))
        m_gatherError = std::strerror(errno);
    if (m_gatherError)
        return "cannot write rejects file '" + m_path + "': " + *m_gatherError;
    try {
        // A list cut short by a failed read must not replace the file, so the failure throws,
        // which leaves the target as it was.
        const auto failure = WriteFileAtomically(m_path, [&](pugi::xml_writer& writer) {
            // The lines are copied in chunks of 64 KiB, so the whole list is never held in memory.
            char chunk[1 << 16];
            while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, gathered))
                writer.write(chunk, n);
            if (std::ferror(gathered))
                throw CConvertError(
                    "cannot write rejects file '" + m_path +
                    "': cannot read back the skipped lines: " + std::strerror(errno));
        });
        if (failure)
            return "cannot write rejects file '" + m_path + "': " + *failure;
    } catch (const CConvertError& error) {
        // A read failure thrown inside the writer arrives here with its full message.
        return error.what();
    }
    return std::nullopt;
}
