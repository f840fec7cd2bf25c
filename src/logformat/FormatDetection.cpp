/*
 * Keeps the first lines of a log and picks, among the detectable formats, the one whose parser
 * accepts the most of them. Lines go through CDetectionLines::Add until it is full, and then
 * DetectLogFormat tries each format in turn over the same kept lines.
 */
#include "logformat/FormatDetection.h"

#include "logformat/AnyFormatLineParser.h"

namespace {

bool IsDirective(std::string_view line) {
    return line.starts_with('#');
}

} // namespace

bool CDetectionLines::Add(std::string_view line) {
    // A full store takes nothing more, so a caller can stop feeding lines at the first false.
    if (IsFull())
        return false;
    if (line.empty())
        return true;
    m_lines.emplace_back(line);
    // Directive lines are kept for the W3C parser but do not count toward kDetectionLines.
    if (!IsDirective(line))
        ++m_logLines;
    return !IsFull();
}

DetectedFormat DetectLogFormat(const std::vector<std::string>& lines) {
    DetectedFormat best{std::string(kDetectableFormats[0]), 0, 0};
    CLogRecord record;
    for (const std::string_view name : kDetectableFormats) {
        const CLogFormat format = std::get<CLogFormat>(CompileLogFormat(name));
        CAnyFormatLineParser parser(format);
        parser.StartLog();
        std::int64_t accepted = 0, logLines = 0;
        for (const std::string& line : lines) {
            // A line that the parser takes as a directive, or any '#' line, is neither tried nor
            // counted.
            if (line.empty() || parser.TakeDirective(line) || IsDirective(line))
                continue;
            ++logLines;
            if (parser.Parse(line, record, LogTimeForm::AsLogged, GetLocalBias))
                ++accepted;
        }
        best.logLines = logLines;
        // Only a strictly larger count replaces the best, so on a tie the earlier name in
        // kDetectableFormats stays.
        if (accepted > best.accepted) {
            best.name = name;
            best.accepted = accepted;
        }
    }
    return best;
}
