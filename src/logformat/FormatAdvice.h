#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logformat/FormatDetection.h"

// Tells, after a conversion with the default format, whether its lines look like another known
// format. Only the skipped lines among the first kDetectionLines of the first log are kept, as
// they come, so the log is never read again: a named pipe can be read once only.
class CFormatAdvice {
public:
    void AddSkippedLine(std::size_t log, std::int64_t lineNumber, std::string_view line);

    // The format the lines look like ("vhost_combined") when more than 90% of the first lines
    // were skipped and another format reads most of them. linesRead: the lines of the whole
    // conversion.
    std::optional<std::string> LikelyFormat(std::int64_t linesRead) const;

private:
    CDetectionLines m_lines;
    std::int64_t m_skipped = 0; // of the first lines of the first log
};
