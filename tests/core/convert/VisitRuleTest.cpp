/*
 * Checks how a conversion splits each host's requests into visits, under the idle rule and under
 * the host-change rule, and that CLogInstantReader reads dates as LogInstant does. Every rule case
 * writes its log into a temporary folder, converts it with CLogConverter through a RecordingOwner
 * that saves the visitor log, then reduces the saved file with SavedVisitsInBrief and compares the
 * texts. The first number after "totals" is the sum of the visitors' visit counts, the second the
 * sum of their pages.
 */
#include <gtest/gtest.h>

#include "RecordingOwner.h"
#include "TestFiles.h"

namespace {

// A request of host at a time of 10/Oct/2000 ("13:55:36 -0700"), or with a date field as given.
std::string At(const std::string& host, const std::string& time) {
    // Only the clock and zone vary; the date, request, status and size are the same on every line,
    // so At("A", "13:55:36 -0700") logs [10/Oct/2000:13:55:36 -0700].
    return host + " - - [10/Oct/2000:" + time + "] \"GET / HTTP/1.0\" 200 1024 \"-\" \"-\"\n";
}
// The whole bracketed field is taken as given, so a line can carry text that is no date at all, a
// date with no zone or a day the calendar rejects.
std::string WithDate(const std::string& host, const std::string& dateField) {
    return host + " - - [" + dateField + "] \"GET / HTTP/1.0\" 200 1024 \"-\" \"-\"\n";
}

// The visitor log of log, one text per visitor: "host visits pages: first-request-time ...",
// then the totals.
std::vector<std::string> Convert(const std::string& log, const ConvertOptions& options) {
    // Each conversion has its own folder, so no case sees another's files.
    TempDir dir;
    WriteBytes(dir.File("access.log"), log);
    RecordingOwner owner;
    // The converter saves where the owner's savePath points, and the result is read back from that
    // same path.
    owner.savePath = dir.File("visitors.xml").string();
    CLogConverter converter(owner);
    EXPECT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string(), options));
    return SavedVisitsInBrief(*owner.savePath);
}

struct RuleCase {
    const char* name;
    std::string log;
    std::vector<std::string> expected;
};

// Every case is traced by its name, so a failure shows which log it came from.
void ExpectCases(const std::vector<RuleCase>& cases, const ConvertOptions& options) {
    for (const RuleCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Convert(test.log, options), test.expected);
    }
}

} // namespace

// In the third case 10:00:00 to 10:30:01 is 1801 seconds, more than 30 times 60, so a second visit
// starts; 10:40:00 is then 599 seconds later and stays in it: "A 2 3".
TEST(IdleVisitRule, AVisitEndsAfterMoreThanNMinutesWithoutARequestFromItsHost) {
    // Only idleMinutes is set; every other option keeps its default.
    const ConvertOptions idle30{.idleMinutes = 30};
    ExpectCases(
        {
            {"other hosts in between do not matter",
             At("A", "10:00:00 +0000") + At("B", "10:01:00 +0000") + At("A", "10:02:00 +0000") +
                 At("B", "10:03:00 +0000"),
             {"A 1 2: 10:00:00 +0000", "B 1 2: 10:01:00 +0000", "totals 2 4 4"}},
            {"exactly N minutes goes on", At("A", "10:00:00 +0000") + At("A", "10:30:00 +0000"),
             {"A 1 2: 10:00:00 +0000", "totals 1 2 2"}},
            {"a second more starts a visit, which records its first request",
             At("A", "10:00:00 +0000") + At("A", "10:30:01 +0000") + At("A", "10:40:00 +0000"),
             {"A 2 3: 10:00:00 +0000 10:30:01 +0000", "totals 2 3 3"}},
            {"the gap is measured from the host's last request, not its visit's first",
             At("A", "10:00:00 +0000") + At("A", "10:25:00 +0000") + At("A", "10:50:00 +0000"),
             {"A 1 3: 10:00:00 +0000", "totals 1 3 3"}},
            {"an earlier time goes on and becomes the previous request",
             At("A", "10:00:00 +0000") + At("A", "09:00:00 +0000") + At("A", "09:31:00 +0000"),
             {"A 2 3: 10:00:00 +0000 09:31:00 +0000", "totals 2 3 3"}},
            {"zones are the log's own: the same instant written in two zones",
             At("A", "13:00:00 -0700") + At("A", "22:30:00 +0200"),
             {"A 1 2: 13:00:00 -0700", "totals 1 2 2"}},
            {"zones are the log's own: clocks half an hour apart, instants ninety minutes",
             At("A", "13:00:00 -0700") + At("A", "13:30:00 -0800"),
             {"A 2 2: 13:00:00 -0700 13:30:00 -0800", "totals 2 2 2"}},
        },
        idle30);
}

// A date that cannot be read, or a host's first readable date, is decided as if the host-change
// rule held for that line alone.
TEST(IdleVisitRule, LinesWithoutAnEarlierReadableDateFollowTheHostChangeRule) {
    const ConvertOptions idle30{.idleMinutes = 30};
    ExpectCases(
        {
            {"unreadable date, same host as the line before",
             At("A", "10:00:00 +0000") + WithDate("A", "garbage") + At("A", "10:20:00 +0000"),
             {"A 1 3: 10:00:00 +0000", "totals 1 3 3"}},
            {"unreadable date after another host",
             At("A", "10:00:00 +0000") + At("B", "10:01:00 +0000") + WithDate("A", "garbage") +
                 At("A", "10:02:00 +0000"),
             {"A 2 3: 10:00:00 +0000 garbage ", "B 1 1: 10:01:00 +0000", "totals 3 4 4"}},
            {"a date without its zone cannot be read",
             At("A", "10:00:00 +0000") + At("B", "10:01:00 +0000") +
                 WithDate("A", "10/Oct/2000:10:02:00"),
             {"A 2 2: 10:00:00 +0000 10:02:00 ", "B 1 1: 10:01:00 +0000", "totals 3 3 3"}},
            {"a calendar-rejected date cannot be read",
             At("A", "10:00:00 +0000") + At("B", "10:01:00 +0000") +
                 WithDate("A", "31/Feb/2000:10:02:00 +0000"),
             {"A 2 2: 10:00:00 +0000 10:02:00 +0000", "B 1 1: 10:01:00 +0000", "totals 3 3 3"}},
            {"a host whose earlier lines had no readable date",
             WithDate("B", "garbage") + At("A", "10:00:00 +0000") + At("B", "10:01:00 +0000") +
                 At("B", "23:00:00 +0000"),
             {"B 3 3: garbage  10:01:00 +0000 23:00:00 +0000", "A 1 1: 10:00:00 +0000",
              "totals 4 4 4"}},
            {"an unreadable date does not become the previous request",
             At("A", "10:00:00 +0000") + WithDate("A", "garbage") + At("A", "10:45:00 +0000"),
             {"A 2 3: 10:00:00 +0000 10:45:00 +0000", "totals 2 3 3"}},
        },
        idle30);
}

// With no options the host-change rule holds: A, B, A gives A a second visit, and the 23:00 line,
// right after A's own, stays in it although thirteen hours later.
TEST(IdleVisitRule, WithoutItAVisitEndsWhenTheHostChanges) {
    ExpectCases({{"interleaved hosts",
                  At("A", "10:00:00 +0000") + At("B", "10:01:00 +0000") +
                      At("A", "10:02:00 +0000") + At("A", "23:00:00 +0000"),
                  {"A 2 3: 10:00:00 +0000 10:02:00 +0000", "B 1 1: 10:01:00 +0000",
                   "totals 3 4 4"}}},
                {});
}

// The limit in seconds saturates instead of wrapping: the largest N lets no visit end.
TEST(IdleVisitRule, TheLargestLimitNeverEndsAVisit) {
    // The two dates are about 7999 years apart; with this limit they remain one visit.
    ExpectCases({{"years apart",
                  At("A", "10:00:00 +0000") + WithDate("A", "10/Oct/9999:10:00:00 +0000"),
                  {"A 1 2: 10:00:00 +0000", "totals 1 2 2"}}},
                {.idleMinutes = INT64_MAX});
}

// The reader's shortcut for dates on the day of the last one must give what LogInstant gives,
// whatever comes before each date.
TEST(LogInstantReader, AgreesWithLogInstantLineAfterLine) {
    // Same-day dates sit next to malformed ones: hour 24, minute 60, a one-digit hour, a lowercase
    // month, no zone, a trailing space, 31 February, an empty text and a half-hour zone.
    const std::string dates[] = {
        "01/Mar/2024:00:00:01 +0000", "01/Mar/2024:23:59:59 +0000", "01/Mar/2024:12:00:00 -0700",
        "01/Mar/2024:12:00:00 +0000", "02/Mar/2024:00:00:00 +0000", "02/Mar/2024:24:00:00 +0000",
        "02/Mar/2024:23:60:00 +0000", "02/Mar/2024:1:02:03 +0000",  "02/Mar/2024:01:02:03 +0000",
        "02/mar/2024:01:02:03 +0000", "02/Mar/2024:01:02:03",       "02/Mar/2024:01:02:03 +0000",
        "31/Feb/2024:01:02:03 +0000", "31/Feb/2024:01:02:04 +0000", "02/Mar/2024:+1:02:03 +0000",
        "02/Mar/2024:01:02:03 +0000 ", "02/Mar/2024:01:02:03x+0000", "",
        "29/Feb/2024:10:00:00 +0530", "29/Feb/2024:10:00:07 +0530",
    };
    // One reader serves every date in turn, so whatever it keeps from the date before meets each
    // kind of line that follows.
    CLogInstantReader reader;
    for (const std::string& date : dates) {
        SCOPED_TRACE(date);
        // The results are compared whole, so the reader must agree with LogInstant on dates it
        // rejects as well as on those it reads.
        EXPECT_EQ(reader.Read(date), LogInstant(date));
    }
}
