/*
 * Checks ParseLogLine and the CLogRecord it fills. Accepted lines must give every field exactly,
 * refused lines must leave the record as it was, and Clear must make a used record parse like a
 * new one. Status is 32-bit and bytes 64-bit; both clamp at their limits instead of wrapping. Long
 * tokens are kept whole, and the local-time option rewrites the date using a supplied bias.
 * GetStatusText and GetBytesText must print plain decimals up to the limits of both types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "logline/LogLineParser.h"
#include "logline/LogRecord.h"

namespace {

// Every field of a record, for comparing a parsed line as a whole.
struct Fields {
    // Strings start empty and numbers at zero, so comparing against these also checks that fields
    // a line lacks stay at those values.
    std::string host, user, date, method, request, httpVer;
    std::int32_t status = 0;
    std::int64_t bytes = 0;
    std::string referrer, agent;
};

// Each field is checked separately and labelled, so one case reports every field that differs
// rather than stopping at the first.
void ExpectRecord(const CLogRecord& r, const Fields& f) {
    EXPECT_EQ(r.m_strHost, f.host) << "host";
    EXPECT_EQ(r.m_strUser, f.user) << "user";
    EXPECT_EQ(r.m_strDate, f.date) << "date";
    EXPECT_EQ(r.m_strMethod, f.method) << "method";
    EXPECT_EQ(r.m_strRequest, f.request) << "request";
    EXPECT_EQ(r.m_strHttpVer, f.httpVer) << "protocol";
    EXPECT_EQ(r.m_nStatus, f.status) << "status";
    EXPECT_EQ(r.m_nBytes, f.bytes) << "bytes";
    EXPECT_EQ(r.m_strReferrer, f.referrer) << "referrer";
    EXPECT_EQ(r.m_strAgent, f.agent) << "agent";
}

struct AcceptedCase {
    std::string line;
    Fields expected;
};

// The stored date for a "-0700" line: the bracket contents without the brackets, with the blank
// before the zone kept.
constexpr const char* kDate = "10/Oct/2000:13:55:36 -0700";

// A function-local static table shared by both accepted-line tests and built on first call; its
// first entry is the full line the clearing test parses before each case.
const std::vector<AcceptedCase>& AcceptedCases() {
    // Clamping examples: status 4294967496 is above INT32_MAX (2147483647) and becomes INT32_MAX;
    // -99999999999 becomes INT32_MIN; 99999999999999999999999 bytes becomes INT64_MAX. Quotes are
    // counted without regard to backslashes, so in "say \"hi\"" the escaped quote ends the agent,
    // leaving "say \".
    static const std::vector<AcceptedCase> cases = {
        // A full Combined Log Format line.
        {R"L(192.0.2.10 - guest [10/Oct/2000:13:55:36 -0700] "GET /index.html HTTP/1.0" 200 2326 "/start.html" "TestAgent/1.0 (X11)")L",
         {"192.0.2.10", "guest", kDate, "GET", "/index.html", "HTTP/1.0", 200, 2326, "/start.html",
          "TestAgent/1.0 (X11)"}},
        // "-" user, bytes and referrer; the agent keeps its dash.
        {R"L(192.0.2.11 - - [10/Oct/2000:13:55:36 +0200] "POST /form HTTP/1.1" 304 - "-" "-")L",
         {"192.0.2.11", "", "10/Oct/2000:13:55:36 +0200", "POST", "/form", "HTTP/1.1", 304, 0, "",
          "-"}},
        // No zone: the date is followed by one blank.
        {R"L(192.0.2.12 - - [10/Oct/2000:13:55:36] "GET / HTTP/1.0" 200 100 "-" "-")L",
         {"192.0.2.12", "", "10/Oct/2000:13:55:36 ", "GET", "/", "HTTP/1.0", 200, 100, "", "-"}},
        // A request line of "-" gives no method, request or protocol.
        {R"L(192.0.2.13 - - [10/Oct/2000:13:55:36 -0700] "-" 408 0 "-" "-")L",
         {"192.0.2.13", "", kDate, "", "", "", 408, 0, "", "-"}},
        // Extra request tokens are ignored; the byte scan stops at "abc".
        {R"L(192.0.2.20 - - [10/Oct/2000:13:55:36 -0700] "GET /a b c HTTP/1.0" 200abc 5 "-" "A")L",
         {"192.0.2.20", "", kDate, "GET", "/a", "b", 200, 0, "", "A"}},
        // Brackets after the first ']' and words after the sixth quote have no effect.
        {R"L(192.0.2.18 - guest [10/Oct/2000:13:55:36 -0700] "GET /a HTTP/1.0" 200 5 "/r" "Agent [en] (x)" extra)L",
         {"192.0.2.18", "guest", kDate, "GET", "/a", "HTTP/1.0", 200, 5, "/r", "Agent [en] (x)"}},
        // Every double quote counts, one after a backslash too.
        {R"L(192.0.2.19 - - [10/Oct/2000:13:55:36 -0700] "GET /a HTTP/1.0" 200 5 "-" "say \"hi\"")L",
         {"192.0.2.19", "", kDate, "GET", "/a", "HTTP/1.0", 200, 5, "", R"L(say \)L"}},
        // Nothing after the date.
        {"192.0.2.17 - guest [10/Oct/2000:13:55:36 -0700]",
         {"192.0.2.17", "guest", kDate, "", "", "", 0, 0, "", ""}},
        {"192.0.2.17 - guest [10/Oct/2000:13:55:36 -0700]  \t ",
         {"192.0.2.17", "guest", kDate, "", "", "", 0, 0, "", ""}},
        // Common Log Format: two quotes only; referrer and agent are empty.
        {R"L(192.0.2.14 - guest [10/Oct/2000:13:55:36 -0700] "GET /index.html HTTP/1.0" 200 2326)L",
         {"192.0.2.14", "guest", kDate, "GET", "/index.html", "HTTP/1.0", 200, 2326, "", ""}},
        // Rests with fewer than six quotes: a segment without its opening quote is empty, one
        // without its closing quote runs to the end.
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] 200 5)L",
         {"h", "", kDate, "", "", "", 0, 0, "", ""}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0 200 5)L",
         {"h", "", kDate, "", "", "", 0, 0, "", ""}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 "/ref)L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, 5, "/ref", ""}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 ")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, 5, "", ""}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 "/ref" Agent)L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, 5, "/ref", ""}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 "/ref" "Agent 1.0 (x))L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, 5, "/ref", "Agent 1.0 (x)"}},
        // A request line of one or two tokens gives nothing; an empty one neither.
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET /" 400 0 "-" "-")L",
         {"h", "", kDate, "", "", "", 400, 0, "", "-"}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "" 400 0 "-" "-")L",
         {"h", "", kDate, "", "", "", 400, 0, "", "-"}},
        // Status that is not a number leaves both numbers 0; negative numbers are kept.
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" - 5 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 0, 0, "", "-"}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" -5 -7 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", -5, -7, "", "-"}},
        // Numbers do not wrap: bytes are 64-bit, both clamp at their limits.
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5000000000 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, 5000000000LL, "", "-"}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 99999999999999999999999 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, INT64_MAX, "", "-"}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 -99999999999999999999999 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", 200, INT64_MIN, "", "-"}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 4294967496 1 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", INT32_MAX, 1, "", "-"}},
        {R"L(h - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" -99999999999 1 "-" "-")L",
         {"h", "", kDate, "GET", "/", "HTTP/1.0", INT32_MIN, 1, "", "-"}},
        // Tabs and other white space separate tokens as blanks do; a blank after '[' is skipped.
        {"h\ti\tu\t[ 10/Oct/2000:13:55:36\t-0700]\t\"GET\t/\tHTTP/1.0\"\t200\t5\t\"-\"\t\"-\"",
         {"h", "u", kDate, "GET", "/", "HTTP/1.0", 200, 5, "", "-"}},
        // Words after the zone before ']' are ignored; identity and host "-" are plain tokens.
        {R"L(- ident - [10/Oct/2000:13:55:36 -0700 extra] "GET / HTTP/1.0" 200 5 "-" "-")L",
         {"-", "", kDate, "GET", "/", "HTTP/1.0", 200, 5, "", "-"}},
    };
    return cases;
}

} // namespace

TEST(ParseLogLine, AcceptedLinesGiveEveryField) {
    for (const AcceptedCase& test : AcceptedCases()) {
        SCOPED_TRACE(test.line);
        CLogRecord record;
        // ASSERT_TRUE returns from the whole test, so the first refused line hides the results of
        // every case after it.
        ASSERT_TRUE(ParseLogLine(test.line, record));
        ExpectRecord(record, test.expected);
    }
}

// Each case first fills the record from the full line and sets both numbers to -1, then calls
// Clear. The second parse must match the fresh-record expectation. Clear must therefore reset
// every field a shorter line leaves unset, such as referrer and agent after a Common Log Format
// line, and both numbers.
TEST(ParseLogLine, ClearedRecordParsesLikeAFreshOne) {
    const std::string full = AcceptedCases().front().line;
    for (const AcceptedCase& test : AcceptedCases()) {
        SCOPED_TRACE(test.line);
        CLogRecord record;
        ASSERT_TRUE(ParseLogLine(full, record));
        record.m_nStatus = -1;
        record.m_nBytes = -1;
        record.Clear();
        ASSERT_TRUE(ParseLogLine(test.line, record));
        ExpectRecord(record, test.expected);
    }
}

// The record holds marker values before each call, and after a false return every field must still
// hold them. Each rejected line misses something accepted lines have: a non-blank bracketed date,
// exactly three tokens before '[', white space before the '[', and no ']' ahead of it.
TEST(ParseLogLine, SkippedLinesLeaveTheRecordUntouched) {
    const std::string rejected[] = {
        "",
        "   ",
        "]",
        R"L(192.0.2.10 - guest 10/Oct/2000:13:55:36 -0700 "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.15 - guest 10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 - - [] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 - - [ ] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 - - x [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 - -[10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1 "-" "-")L",
        R"L(192.0.2.16 - guest]x [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1 "-" "-")L",
    };
    for (const std::string& line : rejected) {
        SCOPED_TRACE(line);
        CLogRecord record;
        record.m_strHost = "host";
        record.m_strUser = "user";
        record.m_strDate = "date";
        record.m_strMethod = "method";
        record.m_strRequest = "request";
        record.m_strHttpVer = "version";
        record.m_nStatus = 7;
        record.m_nBytes = 9;
        record.m_strReferrer = "referrer";
        record.m_strAgent = "agent";
        EXPECT_FALSE(ParseLogLine(line, record));
        ExpectRecord(record, {"host", "user", "date", "method", "request", "version", 7, 9,
                              "referrer", "agent"});
    }
}

// Each token is longer than 1023 characters, some by thousands; the record must hold each in full,
// with date and zone joined by one blank as for short lines.
TEST(ParseLogLine, TokensLongerThan1023CharactersAreKeptWhole) {
    const std::string host(2000, 'h');
    const std::string user(1024, 'u');
    const std::string date = "10/Oct/2000:13:55:36" + std::string(1500, '0');
    const std::string zone = "-0700" + std::string(1100, '9');
    const std::string url = "/" + std::string(4096, 'a');
    const std::string version = "HTTP/1.0" + std::string(1030, 'v');
    const std::string agent(3000, 'A');
    const std::string line = host + " - " + user + " [" + date + " " + zone + "] \"GET " + url +
                             " " + version + "\" 200 5 \"-\" \"" + agent + "\"";
    CLogRecord record;
    ASSERT_TRUE(ParseLogLine(line, record));
    ExpectRecord(record, {host, user, date + " " + zone, "GET", url, version, 200, 5, "", agent});
}

// A bias of -60 minutes stands for UTC+1. Thus 13:55:36 at -0700 is 20:55:36 UTC and is stored as
// 21:55:36 +0100. A date without a zone, or 31 February, cannot be converted, so the date becomes
// empty while the method and bytes are still filled.
TEST(ParseLogLine, LocalTimeOptionStoresTheComputersTime) {
    const LocalBiasSource utcPlusOne = [] { return -60; };
    const struct {
        std::string line;
        std::string date;
    } cases[] = {
        {R"L(192.0.2.10 - guest [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 "-" "-")L",
         "10/Oct/2000:21:55:36 +0100"},
        // Without a zone (or with a date the calendar rejects) the local form is empty text,
        // and the line is still accepted.
        {R"L(192.0.2.12 - - [10/Oct/2000:13:55:36] "GET / HTTP/1.0" 200 5 "-" "-")L", ""},
        {R"L(192.0.2.12 - - [31/Feb/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 "-" "-")L", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        CLogRecord record;
        ASSERT_TRUE(ParseLogLine(test.line, record, LogTimeForm::LocalStandardTime, utcPlusOne));
        EXPECT_EQ(record.m_strDate, test.date);
        EXPECT_EQ(record.m_strMethod, "GET");
        EXPECT_EQ(record.m_nBytes, 5);
    }
}

// The texts come from numbers set directly on the record, with no line parsed; the cases cover
// zero, negatives and the minimum and maximum of each type.
TEST(LogRecord, NumberTextsAreDecimalWithoutPaddingAndDoNotWrap) {
    const struct {
        std::int32_t status;
        std::int64_t bytes;
        const char* statusText;
        const char* bytesText;
    } cases[] = {
        {0, 0, "0", "0"},
        {200, 2326, "200", "2326"},
        {-5, -42, "-5", "-42"},
        {INT32_MAX, 5000000000LL, "2147483647", "5000000000"},
        {INT32_MIN, INT64_MAX, "-2147483648", "9223372036854775807"},
        {1, INT64_MIN, "1", "-9223372036854775808"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytesText);
        CLogRecord record;
        record.m_nStatus = test.status;
        record.m_nBytes = test.bytes;
        EXPECT_EQ(record.GetStatusText(), test.statusText);
        EXPECT_EQ(record.GetBytesText(), test.bytesText);
    }
}
