/*
 * Collects the skipped lines among the first log's opening lines and, when nearly all of them were
 * skipped, suggests a format detected from those lines.
 */
#include "logformat/FormatAdvice.h"

#include <algorithm>

void CFormatAdvice::AddSkippedLine(std::size_t log, std::int64_t lineNumber,
                                   std::string_view line) {
    if (log != 0 || lineNumber > kDetectionLines)
        return;
    ++m_skipped;
    m_lines.Add(line);
}

std::optional<std::string> CFormatAdvice::LikelyFormat(std::int64_t linesRead) const {
    const std::int64_t firstLines = std::min(linesRead, kDetectionLines);
    // More than 90% must be skipped: of 1000 lines read, 901 skipped passes, 900 does not.
    if (m_skipped * 10 <= firstLines * 9)
        return std::nullopt;
    DetectedFormat detected = DetectLogFormat(m_lines.Lines());
    if (detected.name == kDetectableFormats[0] || detected.accepted * 2 <= detected.logLines)
        return std::nullopt;
    return std::move(detected.name);
}
