#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "logformat/LogFormat.h"

namespace {

// Two W3C logs, as a server writes them before and after a restart: each with its directives,
// the second with its fields in another order.
const std::string kFirstLog =
    "#Software: Microsoft Internet Information Services 10.0\r\n"
    "#Version: 1.0\r\n"
    "#Date: 2024-03-01 00:00:00\r\n"
    "#Fields: date time s-sitename cs-method cs-uri-stem cs-uri-query c-ip cs-version "
    "cs(User-Agent) cs(Referer) sc-status sc-bytes\r\n"
    "2024-03-01 00:00:01 W3SVC1 GET /index.html - 203.0.113.9 HTTP/1.1 "
    "Mozilla/5.0+(Windows+NT+10.0) https://example.com/ 200 5120\r\n"
    "2024-03-01 00:00:05 W3SVC1 GET /find q=1 203.0.113.9 HTTP/1.1 "
    "Mozilla/5.0+(Windows+NT+10.0) - 404 99\r\n";
const std::string kSecondLog =
    "2024-03-01 01:00:00 a line before the log's own fields\r\n"
    "#Fields: c-ip date time cs-method cs-uri-stem sc-status sc-bytes\r\n"
    "198.51.100.7 2024-03-01 01:00:00 POST /form 302 2048\r\n";

const std::string kExpected = R"xml(<?xml version="1.0"?>
<dataroot vendor="Orvella LLC." url="(url)" created="" totalvisitors="2" totalpages="3" totalKB="7">
  <visitor host="203.0.113.9" visits="1" pages="2" bytes="5219">
    <visits>
      <visit date="01/Mar/2024:00:00:01 +0000">
        <cmd>GET</cmd><request>/index.html</request><httpver>HTTP/1.1</httpver><httpcode>200</httpcode><referrer>https://example.com/</referrer><agent>Mozilla/5.0 (Windows NT 10.0)</agent>
      </visit>
    </visits>
    <whois/>
  </visitor>
  <visitor host="198.51.100.7" visits="1" pages="1" bytes="2048">
    <visits>
      <visit date="01/Mar/2024:01:00:00 +0000">
        <cmd>POST</cmd><request>/form</request><httpver/><httpcode>302</httpcode><referrer/><agent/>
      </visit>
    </visits>
    <whois/>
  </visitor>
</dataroot>
)xml";

// A visitor log without what differs from build to build and run to run, and without the
// blanks between its elements.
std::string Comparable(const std::string& xml) {
    static const std::regex created(R"(created="[^"]*")"), url(R"( url="[^"]*")"),
        blanks(R"(>\s+<)");
    std::string text = std::regex_replace(xml, created, "created=\"\"");
    text = std::regex_replace(text, url, " url=\"(url)\"");
    return std::regex_replace(text, blanks, "><");
}

} // namespace

// Each log is read with its own #Fields: line; directive lines are read but neither accepted nor
// skipped.
TEST(W3cConversion, WritesTheVisitsOfEachLogInUtc) {
    TempDir dir;
    const std::string first = dir.File("u_ex240301.log").string();
    const std::string second = dir.File("u_ex240301_x.log").string();
    WriteBytes(first, kFirstLog);
    WriteBytes(second, kSecondLog);
    RecordingOwner owner;
    owner.savePath = dir.File("visitors.xml").string();
    CLogConverter converter(owner);
    ConvertOptions options;
    options.logFormat = CLogFormat::W3cExtended();
    ASSERT_TRUE(converter.ConvertLogToXml({first, second}, options));
    EXPECT_EQ(converter.LinesRead(), 9);
    EXPECT_EQ(converter.AcceptedLines(), 3);
    EXPECT_EQ(converter.SkippedLines().Total(), 1);
    EXPECT_EQ(owner.rejected,
              std::vector<std::string>{"1:1 does not match the log format: no #Fields: line "
                                       "before it 2024-03-01 01:00:00 "});
    EXPECT_EQ(Comparable(ReadBytes(*owner.savePath)), Comparable(kExpected));
}
