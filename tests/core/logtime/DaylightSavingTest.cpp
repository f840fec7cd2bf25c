#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ScopedTimeZone.h"
#include "logtime/LocalTime.h"
#include "logtime/ZoneOffset.h"

namespace {

bool HasZone(const char* tz) {
    return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / tz);
}

class DaylightSavingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tz : {"Europe/Berlin", "America/New_York", "Australia/Sydney",
                               "Australia/Lord_Howe", "Asia/Tokyo"})
            if (!HasZone(tz))
                GTEST_SKIP() << "no time zone " << tz << " on this machine";
    }

    ScopedTimeZone m_timeZone;
};

struct TransitionCase {
    const char* tz;
    const char* date;
    const char* zone;
    const char* result;
};

// The last second before each clock change of 2024 and the first after it.
const TransitionCase kTransitionCases[] = {
    // Berlin: 02:00 CET becomes 03:00 CEST at 01:00 UTC on 31 Mar; back on 27 Oct.
    {"Europe/Berlin", "31/Mar/2024:00:59:59", "+0000", "31/Mar/2024:01:59:59 +0100"},
    {"Europe/Berlin", "31/Mar/2024:01:00:00", "+0000", "31/Mar/2024:03:00:00 +0200"},
    {"Europe/Berlin", "27/Oct/2024:00:59:59", "+0000", "27/Oct/2024:02:59:59 +0200"},
    {"Europe/Berlin", "27/Oct/2024:01:00:00", "+0000", "27/Oct/2024:02:00:00 +0100"},
    // The same instants from a log written in another zone.
    {"Europe/Berlin", "30/Mar/2024:17:59:59", "-0700", "31/Mar/2024:01:59:59 +0100"},
    {"Europe/Berlin", "30/Mar/2024:18:00:00", "-0700", "31/Mar/2024:03:00:00 +0200"},
    // The hour that autumn repeats: the log's zone tells the two 02:30s apart, and so do we.
    {"Europe/Berlin", "27/Oct/2024:02:30:00", "+0200", "27/Oct/2024:02:30:00 +0200"},
    {"Europe/Berlin", "27/Oct/2024:02:30:00", "+0100", "27/Oct/2024:02:30:00 +0100"},
    // New York: 02:00 EST becomes 03:00 EDT on 10 Mar; 02:00 EDT becomes 01:00 EST on 3 Nov.
    {"America/New_York", "10/Mar/2024:06:59:59", "+0000", "10/Mar/2024:01:59:59 -0500"},
    {"America/New_York", "10/Mar/2024:07:00:00", "+0000", "10/Mar/2024:03:00:00 -0400"},
    {"America/New_York", "03/Nov/2024:05:59:59", "+0000", "03/Nov/2024:01:59:59 -0400"},
    {"America/New_York", "03/Nov/2024:06:00:00", "+0000", "03/Nov/2024:01:00:00 -0500"},
    // Sydney, summer in January: AEDT ends on 7 Apr and begins on 6 Oct, local date ahead of
    // UTC's.
    {"Australia/Sydney", "06/Apr/2024:15:59:59", "+0000", "07/Apr/2024:02:59:59 +1100"},
    {"Australia/Sydney", "06/Apr/2024:16:00:00", "+0000", "07/Apr/2024:02:00:00 +1000"},
    {"Australia/Sydney", "05/Oct/2024:15:59:59", "+0000", "06/Oct/2024:01:59:59 +1000"},
    {"Australia/Sydney", "05/Oct/2024:16:00:00", "+0000", "06/Oct/2024:03:00:00 +1100"},
    // Lord Howe moves by half an hour, at half past a UTC hour.
    {"Australia/Lord_Howe", "05/Oct/2024:15:29:59", "+0000", "06/Oct/2024:01:59:59 +1030"},
    {"Australia/Lord_Howe", "05/Oct/2024:15:30:00", "+0000", "06/Oct/2024:02:30:00 +1100"},
    // No daylight saving: one offset in winter and summer.
    {"Asia/Tokyo", "15/Jan/2024:12:00:00", "+0000", "15/Jan/2024:21:00:00 +0900"},
    {"Asia/Tokyo", "15/Jul/2024:12:00:00", "+0000", "15/Jul/2024:21:00:00 +0900"},
    {"UTC", "15/Jul/2024:12:00:00", "+0200", "15/Jul/2024:10:00:00 -0000"},
    // A rule given in TZ itself rather than a zone file.
    {"CET-1CEST,M3.5.0,M10.5.0/3", "15/Jul/2024:12:00:00", "+0000", "15/Jul/2024:14:00:00 +0200"},
    // Past the zone file's last listed change its rule goes on; before standard time the
    // local mean time, whose seconds the zone text cannot show, is left out of the time too.
    {"Europe/Berlin", "01/Jul/2100:12:00:00", "+0000", "01/Jul/2100:14:00:00 +0200"},
    {"Europe/Berlin", "01/Jan/1850:12:00:00", "+0000", "01/Jan/1850:12:53:00 +0053"},
    // What the standard-time form cannot read or write, this one cannot either.
    {"Europe/Berlin", "15/Jul/2024:12:00:00", "", ""},
    {"Europe/Berlin", "31/Feb/2024:12:00:00", "+0000", ""},
    {"Europe/Berlin", "31/Dec/9999:23:30:00", "+0000", ""},
    {"Europe/Berlin", "01/Jan/2147483647:00:00:00", "+0000", ""},
    {"Europe/Berlin", "01/Jan/-2147483648:00:00:00", "+0000", ""},
};

} // namespace

TEST_F(DaylightSavingTest, UsesTheOffsetInForceAtTheInstant) {
    for (const TransitionCase& test : kTransitionCases) {
        SCOPED_TRACE(std::string(test.tz) + " " + test.date + " " + test.zone);
        m_timeZone.Set(test.tz);
        EXPECT_EQ(ToLocalLogTimeWithDaylightSaving(test.date, test.zone), test.result);
    }
}

TEST_F(DaylightSavingTest, FollowsTZWhenItChanges) {
    // One instant, the zone switched under it, with the standard-time form asked in between:
    // neither may answer from what it learnt under the previous zone.
    const char* const date = "15/Jul/2024:12:00:00";
    m_timeZone.Set("Europe/Berlin");
    EXPECT_EQ(ToLocalLogTimeWithDaylightSaving(date, "+0000"), "15/Jul/2024:14:00:00 +0200");
    m_timeZone.Set("America/New_York");
    EXPECT_EQ(ToLocalLogTime(date, "+0000"), "15/Jul/2024:07:00:00 -0500");
    m_timeZone.Set("Europe/Berlin");
    EXPECT_EQ(ToLocalLogTime(date, "+0000"), "15/Jul/2024:13:00:00 +0100");
    m_timeZone.Set("America/New_York");
    EXPECT_EQ(ToLocalLogTimeWithDaylightSaving(date, "+0000"), "15/Jul/2024:08:00:00 -0400");
    m_timeZone.Set("Europe/Berlin");
    EXPECT_EQ(ToLocalLogTimeWithDaylightSaving(date, "+0000"), "15/Jul/2024:14:00:00 +0200");
}

namespace {

// Lines converted one after the other, as a log gives them: a line that shares the previous
// line's minute must still get its own conversion wherever anything but the seconds differs.
struct LineInSequence {
    const char* date;
    const char* zone;
    const char* result;
};

const LineInSequence kLinesInSequence[] = {
    {"31/Mar/2024:00:59:10", "+0000", "31/Mar/2024:01:59:10 +0100"},
    {"31/Mar/2024:00:59:59", "+0000", "31/Mar/2024:01:59:59 +0100"},
    {"31/Mar/2024:01:00:00", "+0000", "31/Mar/2024:03:00:00 +0200"},
    {"31/Mar/2024:01:00:07", "+0000", "31/Mar/2024:03:00:07 +0200"},
    {"31/Mar/2024:03:00:08", "+0200", "31/Mar/2024:03:00:08 +0200"}, // same minute, other zone
    {"31/mar/2024:01:00:09", "+0000", "31/Mar/2024:03:00:09 +0200"}, // the month's case
    {"31/Mar/2024:01:00:60", "+0000", ""},                           // no such second
    {"31/Mar/2024:01:00:5", "+0000", "31/Mar/2024:03:00:05 +0200"},
    {"31/Mar/2024:01:00:11x", "+0000", "31/Mar/2024:03:00:11 +0200"},
    // Berlin's local mean time gave way to standard time at 23:06:32 UTC, inside a minute.
    {"31/Mar/1893:23:06:31", "+0000", "31/Mar/1893:23:59:31 +0053"},
    {"31/Mar/1893:23:06:32", "+0000", "01/Apr/1893:00:06:32 +0100"},
    {"31/Mar/1893:23:06:59", "+0000", "01/Apr/1893:00:06:59 +0100"},
};

} // namespace

TEST_F(DaylightSavingTest, ConvertsEachLineOfAMinuteOnItsOwnTerms) {
    m_timeZone.Set("Europe/Berlin");
    for (const LineInSequence& line : kLinesInSequence) {
        SCOPED_TRACE(std::string(line.date) + " " + line.zone);
        EXPECT_EQ(ToLocalLogTimeWithDaylightSaving(line.date, line.zone), line.result);
    }
}

TEST_F(DaylightSavingTest, StandardTimeFollowsTheBiasOfEachLine) {
    // The same minute under two biases, as when the year or TZ changes between two lines.
    std::int32_t bias = -60;
    const auto source = [&bias] { return bias; };
    EXPECT_EQ(ToLocalLogTime("15/Jul/2024:12:00:01", "+0000", source),
              "15/Jul/2024:13:00:01 +0100");
    bias = 300;
    EXPECT_EQ(ToLocalLogTime("15/Jul/2024:12:00:02", "+0000", source),
              "15/Jul/2024:07:00:02 -0500");
    EXPECT_EQ(ToLocalLogTime("15/Jul/2024:12:00:03", "+0000", source),
              "15/Jul/2024:07:00:03 -0500");
}

namespace {

// The bias as the system gives it for one instant, with nothing kept between calls.
std::int32_t SystemBiasAt(std::int64_t utcSeconds) {
    ::tzset();
    const std::time_t moment = utcSeconds;
    std::tm local{};
    EXPECT_TRUE(::localtime_r(&moment, &local));
    return static_cast<std::int32_t>(-(local.tm_gmtoff / 60));
}

// Instants from two days before a clock change to two days after it, forwards and then
// backwards, seven minutes and one second apart so that they fall at every place in an hour.
std::vector<std::int64_t> InstantsAround(std::int64_t change) {
    constexpr std::int64_t kReach = 2 * 86400;
    constexpr std::int64_t kStep = 7 * 60 + 1;
    std::vector<std::int64_t> instants;
    for (std::int64_t t = change - kReach; t <= change + kReach; t += kStep)
        instants.push_back(t);
    for (std::int64_t t = change + kReach; t >= change - kReach; t -= kStep)
        instants.push_back(t);
    return instants;
}

struct ZoneChanges {
    const char* tz;
    std::vector<std::int64_t> changes; // UTC seconds
};

const ZoneChanges kZoneChanges[] = {
    {"Europe/Berlin", {1711846800, 1729990800}},       // 2024-03-31 01:00, 2024-10-27 01:00
    {"America/New_York", {1710054000, 1730613600}},    // 2024-03-10 07:00, 2024-11-03 06:00
    {"Australia/Sydney", {1712419200, 1728144000}},    // 2024-04-06 16:00, 2024-10-05 16:00
    {"Australia/Lord_Howe", {1712415600, 1728142200}}, // 2024-04-06 15:00, 2024-10-05 15:30
    {"Asia/Tokyo", {1711846800}},
};

} // namespace

TEST_F(DaylightSavingTest, AgreesWithTheSystemAtEveryInstantNearAChange) {
    for (const ZoneChanges& zone : kZoneChanges) {
        m_timeZone.Set(zone.tz);
        for (std::int64_t change : zone.changes) {
            for (std::int64_t t : InstantsAround(change)) {
                const auto bias = GetLocalBiasAt(t);
                ASSERT_TRUE(bias) << zone.tz << " at " << t;
                ASSERT_EQ(*bias, SystemBiasAt(t)) << zone.tz << " at " << t;
            }
        }
    }
}

TEST_F(DaylightSavingTest, ThreadsConvertSideBySide) {
    m_timeZone.Set("Europe/Berlin");
    const std::vector<std::int64_t> instants = InstantsAround(1711846800);
    std::vector<std::int32_t> expected;
    for (std::int64_t t : instants)
        expected.push_back(SystemBiasAt(t));

    constexpr int kThreads = 4;
    std::vector<std::vector<std::int32_t>> answers(kThreads);
    {
        std::vector<std::jthread> threads;
        for (auto& answer : answers)
            threads.emplace_back([&instants, &answer] {
                for (std::int64_t t : instants)
                    answer.push_back(GetLocalBiasAt(t).value_or(INT32_MIN));
            });
    }
    for (const auto& answer : answers)
        EXPECT_EQ(answer, expected);
}
