#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How many log lines a format is told from: enough to outweigh a few odd lines, few enough to
// be read at once before the conversion.
inline constexpr std::int64_t kDetectionLines = 1000;

// The first non-empty lines of a log, for telling its format: kDetectionLines log lines, and the
// W3C directive lines ("#Fields: ...") among them, which are no log lines but tell the W3C
// format its fields.
class CDetectionLines {
public:
    // False once enough log lines are kept.
    bool Add(std::string_view line);
    bool IsFull() const { return m_logLines >= kDetectionLines; }

    const std::vector<std::string>& Lines() const { return m_lines; }
    std::int64_t LogLines() const { return m_logLines; }

private:
    std::vector<std::string> m_lines;
    std::int64_t m_logLines = 0;
};

// The known format that reads the most of some lines.
struct DetectedFormat {
    std::string name;          // a --log-format value: "vhost_combined"
    std::int64_t accepted = 0; // lines it reads
    std::int64_t logLines = 0; // lines tried, directive lines not counted
};

// The formats tried, in the order that settles a tie. vhost_common comes before common, which
// reads its lines too, taking the server's name for the client's address.
inline constexpr std::string_view kDetectableFormats[] = {"combined", "vhost_combined",
                                                          "vhost_common", "common", "w3c"};

// Of kDetectableFormats, the one that reads the most of lines (as CDetectionLines keeps them),
// the first of them on a tie; "combined" reading none when none reads any.
DetectedFormat DetectLogFormat(const std::vector<std::string>& lines);
