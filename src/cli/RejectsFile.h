#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/RejectTally.h"

// The --rejects list: every skipped line as "number TAB reason TAB text", the text with its
// control characters escaped. A log may hold more skipped lines than memory, so they gather in
// an unnamed temporary file as they come and reach the named file whole, or not at all, on Save.
class CRejectsFile {
public:
    // Throws CConvertError when no temporary file can be made.
    explicit CRejectsFile(std::string path);

    // Throws CConvertError when the list could not be written at its path, or would replace one
    // of the access logs, told before they are read.
    void RefuseUnwritableTarget(const std::vector<std::string>& accessLogs) const;

    void Add(std::int64_t lineNumber, RejectReason reason, std::string_view line);
    // Writes the list to the path; the sentence that tells why it could not, or nothing.
    std::optional<std::string> Save();

    const std::string& Path() const { return m_path; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string m_path;
    std::unique_ptr<std::FILE, FileCloser> m_gathered;
    std::optional<std::string> m_gatherError; // the first failure to keep a line
};
