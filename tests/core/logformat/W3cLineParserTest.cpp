/*
 * Feeds CW3cLineParser line by line and records for each line whether it was a directive, a record
 * or a skip with its reason. A #Fields: line sets the column order for the lines after it until
 * the next #Fields: line. StartLog drops those fields, so each log file must declare its own.
 * Outcome calls TakeDirective first and Parse only when that returns false, so directive lines
 * never reach Parse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "logformat/W3cLineParser.h"

namespace {

const std::string kIisFields =
    "#Fields: date time s-sitename s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username "
    "c-ip cs-version cs(User-Agent) cs(Referer) sc-status sc-substatus sc-win32-status sc-bytes "
    "cs-bytes time-taken";

// What a line gave: its record's fields and the server name, or "skipped: DETAIL"; nothing for a
// directive line.
std::string Outcome(CW3cLineParser& parser, const std::string& line) {
    if (parser.TakeDirective(line))
        return "directive";
    CLogRecord r;
    if (!parser.Parse(line, r))
        return "skipped: " + parser.MismatchDetail();
    // The '|'-joined form puts all ten record fields and the server name in one string, so a whole
    // line's outcome compares with one expected text; numbers a format lacks show as 0.
    return r.m_strHost + "|" + r.m_strUser + "|" + r.m_strDate + "|" + r.m_strMethod + "|" +
           r.m_strRequest + "|" + r.m_strHttpVer + "|" + std::to_string(r.m_nStatus) + "|" +
           std::to_string(r.m_nBytes) + "|" + r.m_strReferrer + "|" + r.m_strAgent + "|" +
           std::string(parser.ServerName());
}

struct LogCase {
    const char* name;
    std::vector<std::string> lines; // "" starts the next log file
    std::vector<std::string> expected;
};

} // namespace

TEST(W3cLineParser, ReadsLinesByTheirFieldsDirective) {
    const std::vector<LogCase> cases = {
        {"an IIS log with a query of '-', '+' in the agent",
         {"#Software: Microsoft Internet Information Services 10.0", "#Version: 1.0",
          "#Date: 2024-03-01 00:00:00", kIisFields,
          "2024-03-01 00:00:01 W3SVC1 10.0.0.5 GET /index.html - 443 - 203.0.113.9 HTTP/1.1 "
          "Mozilla/5.0+(Windows+NT+10.0) https://example.com/ 200 0 0 5120 412 15"},
         {"directive", "directive", "directive", "directive",
          "203.0.113.9||01/Mar/2024:00:00:01 +0000|GET|/index.html|HTTP/1.1|200|5120|"
          "https://example.com/|Mozilla/5.0 (Windows NT 10.0)|W3SVC1"}},
        {"a real query, a user and no referrer",
         {kIisFields,
          "2024-12-31 23:59:59 W3SVC2 10.0.0.5 POST /find q=a+b&p=2 80 jo 2001:db8::1 HTTP/2 - - "
          "404 2 5 0 1 3"},
         {"directive",
          "2001:db8::1|jo|31/Dec/2024:23:59:59 +0000|POST|/find?q=a+b&p=2|HTTP/2|404|0|||W3SVC2"}},
        {"a second #Fields: line in another order, with cs-host for the server",
         {"#Fields: date time c-ip cs-uri-stem sc-status", "2024-03-01 10:00:00 192.0.2.1 /a 200",
          "#Fields: cs-host sc-bytes cs-uri-query cs-uri-stem c-ip time date sc-status",
          "www.example.com 77 x=1 /b 192.0.2.2 10:00:02 2024-03-01 301"},
         {"directive", "192.0.2.1||01/Mar/2024:10:00:00 +0000||/a||200|0|||", "directive",
          "192.0.2.2||01/Mar/2024:10:00:02 +0000||/b?x=1||301|77|||www.example.com"}},
        {"a line before any #Fields: line",
         {"#Version: 1.0", "2024-03-01 10:00:00 192.0.2.1 /a 200"},
         {"directive", "skipped: no #Fields: line before it"}},
        {"each log file starts without fields",
         {"#Fields: date time c-ip", "2024-03-01 10:00:00 192.0.2.1", "",
          "2024-03-01 10:00:00 192.0.2.1", "#Fields: c-ip date time",
          "192.0.2.1 2024-03-01 10:00:00"},
         {"directive", "192.0.2.1||01/Mar/2024:10:00:00 +0000||||0|0|||",
          "skipped: no #Fields: line before it", "directive",
          "192.0.2.1||01/Mar/2024:10:00:00 +0000||||0|0|||"}},
        {"lines that do not fit their fields",
         {"#Fields: date time c-ip sc-status sc-bytes", "2024-03-01 10:00:00 192.0.2.1 200",
          "2024-03-01 10:00:00 192.0.2.1 200 5 6", "2024-03-01 10:00:00 - 200 5",
          "2024-03-01 10:00:00 192.0.2.1 OK 5", "2024-03-01 10:00:00 192.0.2.1 200 5k",
          "2024-13-01 10:00:00 192.0.2.1 200 5", "2024-03-01 10:00 192.0.2.1 200 5",
          // Two blanks make an empty field between them.
          "2024-03-01  10:00:00 192.0.2.1 200"},
         {"directive", "skipped: expected 5 fields, found 4",
          "skipped: more fields than the 5 of the #Fields: line",
          "skipped: expected a client address in field 3", "skipped: expected a status in field 4",
          "skipped: expected a byte count in field 5",
          "skipped: expected a date and time like '2024-03-01 00:00:01'",
          "skipped: expected a date and time like '2024-03-01 00:00:01'",
          "skipped: expected a status in field 4"}},
        {"the day of the line before kept only for the same date, and times checked on it",
         {"#Fields: date time c-ip", "2024-03-01 10:00:00 192.0.2.1",
          "2024-03-01 23:59:60 192.0.2.1", "2024-03-01 24:00:00 192.0.2.1",
          "2024-03-01 10:60:00 192.0.2.1", "2024-03-01 1:00:00a 192.0.2.1",
          "2024-03-02 00:00:01 192.0.2.1", "2024-02-30 00:00:02 192.0.2.1",
          "2024-02-3x 00:00:03 192.0.2.1", "2024-03-02 00:00:04 192.0.2.1"},
         {"directive", "192.0.2.1||01/Mar/2024:10:00:00 +0000||||0|0|||",
          "192.0.2.1||01/Mar/2024:23:59:60 +0000||||0|0|||",
          "skipped: expected a date and time like '2024-03-01 00:00:01'",
          "skipped: expected a date and time like '2024-03-01 00:00:01'",
          "skipped: expected a date and time like '2024-03-01 00:00:01'",
          "192.0.2.1||02/Mar/2024:00:00:01 +0000||||0|0|||",
          "192.0.2.1||30/Feb/2024:00:00:02 +0000||||0|0|||",
          "skipped: expected a date and time like '2024-03-01 00:00:01'",
          "192.0.2.1||02/Mar/2024:00:00:04 +0000||||0|0|||"}},
        {"fields that cannot make a record",
         {"#Fields: time c-ip", "10:00:00 192.0.2.1", "#Fields: date time s-ip",
          "2024-03-01 10:00:00 10.0.0.5"},
         {"directive", "skipped: the #Fields: line before it names no date and time", "directive",
          "skipped: the #Fields: line before it names no c-ip"}},
    };
    for (const LogCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh parser per case, with StartLog before its first line as before each later file,
        // so no #Fields: line carries over from another case.
        CW3cLineParser parser;
        parser.StartLog();
        std::vector<std::string> outcomes;
        for (const std::string& line : test.lines) {
            // An empty entry adds no outcome, so each expected list is shorter than its lines by
            // the number of "" entries.
            if (line.empty())
                parser.StartLog();
            else
                outcomes.push_back(Outcome(parser, line));
        }
        EXPECT_EQ(outcomes, test.expected);
    }
}
