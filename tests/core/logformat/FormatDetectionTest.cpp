/*
 * Checks DetectLogFormat, which tries each known format on sample lines and reports the one that
 * reads the most. It also reports how many lines that format read and how many log lines there
 * were. A second part checks CDetectionLines, which gathers those samples. Ties go to the format
 * tried first, and when nothing is read the result is combined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logformat/FormatDetection.h"

namespace {

struct DetectionCase {
    const char* name;
    std::vector<std::string> lines;
    std::string format;
    std::int64_t accepted, logLines;
};

const std::string kCombined =
    R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 7 "-" "curl/8")";
const std::string kCommon = R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 7)";
const std::string kVhostCommon = "www.example.com " + kCommon;
const std::string kVhostCombined =
    R"(www.example.com:443 192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 7 "-" "curl/8")";
const std::string kW3cFields = "#Fields: date time c-ip cs-method cs-uri-stem sc-status";
const std::string kW3c = "2024-03-01 00:00:01 203.0.113.9 GET /index.html 200";

} // namespace

TEST(FormatDetection, ChoosesTheFormatThatReadsTheMostLines) {
    const std::vector<DetectionCase> cases = {
        {"combined", {kCombined, kCombined}, "combined", 2, 2},
        // The combined parser takes a line without referrer and agent as well, giving the same
        // record.
        {"common", {kCommon, kCommon, "junk"}, "combined", 2, 3},
        // common reads these too, with the server's name as the client's address.
        {"vhost_common", {kVhostCommon}, "vhost_common", 1, 1},
        {"vhost_combined", {kVhostCombined, kVhostCombined}, "vhost_combined", 2, 2},
        {"w3c: directive lines are fed to it but are no log lines",
         {"#Version: 1.0", kW3cFields, kW3c, kW3c},
         "w3c",
         2,
         2},
        {"a tie goes to the first format tried", {kVhostCombined, kCombined}, "combined", 1, 2},
        {"no format fits: combined, reading none", {"junk", "more junk"}, "combined", 0, 2},
        {"nothing to go by", {}, "combined", 0, 0},
    };
    // accepted counts the lines the chosen format read. logLines leaves out the # directive lines,
    // which are still passed to the formats.
    for (const DetectionCase& test : cases) {
        SCOPED_TRACE(test.name);
        const DetectedFormat detected = DetectLogFormat(test.lines);
        EXPECT_EQ(detected.name, test.format);
        EXPECT_EQ(detected.accepted, test.accepted);
        EXPECT_EQ(detected.logLines, test.logLines);
    }
}

TEST(FormatDetection, KeepsTheFirstLogLinesAndTheDirectivesAmongThem) {
    CDetectionLines lines;
    EXPECT_TRUE(lines.Add("#Fields: date time c-ip"));
    EXPECT_TRUE(lines.Add(""));
    // The directive is kept without counting, and the empty line is neither kept nor counted, so
    // Lines holds kDetectionLines + 1 entries. Add returns false on the log line that fills the
    // quota, which is still kept, telling the caller to stop; later lines are dropped.
    for (std::int64_t i = 1; i < kDetectionLines; ++i)
        EXPECT_TRUE(lines.Add("line"));
    EXPECT_FALSE(lines.Add("the last one kept"));
    EXPECT_FALSE(lines.Add("one too many"));
    EXPECT_EQ(lines.LogLines(), kDetectionLines);
    ASSERT_EQ(lines.Lines().size(), static_cast<std::size_t>(kDetectionLines + 1));
    EXPECT_EQ(lines.Lines().front(), "#Fields: date time c-ip");
    EXPECT_EQ(lines.Lines().back(), "the last one kept");
}
