#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/SkippedLineTally.h"
#include "files/AtomicFileWriter.h"

// The --rejects list: every skipped line as "number TAB reason TAB text", the number counting
// within its log; of several logs, "log TAB number TAB reason TAB text", the log named as it was
// given. The log's name and the text have their control characters escaped, so that neither
// holds a tab or a line end. A log may hold more skipped lines than memory, so they gather in a
// temporary file beside the list as they come, on the list's own disk, and reach the named file
// whole, or not at all, on Save.
class CSkippedLinesFile {
public:
    // Throws CConvertError, before the logs are read, when the list could not be written at path
    // or would replace a file it must not: one of the access logs, the visitor log, or (unless
    // replaceAnyFile) a file that is not a list of skipped lines.
    CSkippedLinesFile(std::string path, const std::vector<std::string>& accessLogs,
                      const std::string& visitorLog, bool replaceAnyFile);

    // Throws CConvertError when the line cannot be kept (a full disk), so that the conversion
    // ends there instead of reading on for a list that cannot be written.
    // log is an index into the access logs given.
    void Add(std::size_t log, std::int64_t lineNumber, SkipReason reason, std::string_view line,
             std::string_view detail);
    // Writes out the lines still held in memory; throws CConvertError when that fails, so that it
    // is told before the visitor log is replaced.
    void Flush();
    // Writes the list to the path; the sentence that tells why it could not, or nothing.
    std::optional<std::string> Save();

    const std::string& Path() const { return m_path; }

private:
    std::string FailureText(const std::string& reason) const;
    // The sentence refusing to replace a file that is not a list of skipped lines, or nothing.
    std::optional<std::string> NonListRefusal() const;

    std::string m_path;
    // The first column of each line, when there are several logs to tell apart; else empty.
    std::vector<std::string> m_logColumns;
    bool m_replaceAnyFile;
    CAtomicFileStream m_list;
};
