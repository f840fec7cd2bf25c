#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "ScopedTimeZone.h"
#include "logtime/LocalTime.h"

namespace {

LocalBiasSource FixedBias(std::int32_t bias) {
    return [bias] { return bias; };
}

struct LocalTimeCase {
    const char* date;
    const char* zone;
    std::int32_t bias;
    const char* result; // "" when the input cannot be turned into a local time
};

const LocalTimeCase kLocalTimeCases[] = {
    // Zones on both sides of Greenwich, half hours, day and year changes, leap days.
    {"10/Oct/2000:13:55:36", "-0700", -60, "10/Oct/2000:21:55:36 +0100"},
    {"10/Oct/2000:13:55:36", "-0700", 300, "10/Oct/2000:15:55:36 -0500"},
    {"10/Oct/2000:13:55:36", "-0700", 210, "10/Oct/2000:17:25:36 -0330"},
    {"10/Oct/2000:13:55:36", "-0700", -330, "11/Oct/2000:02:25:36 +0530"},
    {"31/Dec/1999:23:30:00", "+0000", -60, "01/Jan/2000:00:30:00 +0100"},
    {"01/Mar/2004:02:00:00", "+0530", 0, "29/Feb/2004:20:30:00 -0000"},
    {"01/Jan/2000:00:10:00", "+0100", 0, "31/Dec/1999:23:10:00 -0000"},
    {"28/Feb/2000:23:00:00", "-0100", 0, "29/Feb/2000:00:00:00 -0000"},
    {"28/Feb/1900:23:00:00", "-0100", 0, "01/Mar/1900:00:00:00 -0000"},
    {"28/Feb/2100:23:30:00", "-0100", 0, "01/Mar/2100:00:30:00 -0000"},
    {"01/Jan/2000:05:00:00", "+1400", 0, "31/Dec/1999:15:00:00 -0000"},
    {"10/Oct/2000:13:55:36", "+0000", 1439, "09/Oct/2000:13:56:36 -2359"},
    // Month names in any case; one-digit fields; blanks before fields; text after the seconds.
    {"5/oct/2000:1:2:3", "+0100", -120, "05/Oct/2000:02:02:03 +0200"},
    {"10/OCT/2000:13:55:36", "-0700", -60, "10/Oct/2000:21:55:36 +0100"},
    {"10/ oct/ 2000: 13: 55: 36", "-0700", -60, "10/Oct/2000:21:55:36 +0100"},
    {"10/Oct/2000:13:55:36xyz", "-0700", -60, "10/Oct/2000:21:55:36 +0100"},
    // Zone digits are read like atoi, any values taken.
    {"10/Oct/2000:13:55:36", "+1a30", 0, "10/Oct/2000:12:25:36 -0000"},
    {"10/Oct/2000:13:55:36", "+9999", 0, "06/Oct/2000:09:16:36 -0000"},
    // The first and last second of the years that can be written.
    {"01/Jan/0100:00:00:00", "+0000", 0, "01/Jan/0100:00:00:00 -0000"},
    {"31/Dec/9999:23:59:59", "+0000", 0, "31/Dec/9999:23:59:59 -0000"},

    // Zones that are not a sign and four characters.
    {"10/Oct/2000:13:55:36", "", -60, ""},
    {"10/Oct/2000:13:55:36", "0700", -60, ""},
    {"10/Oct/2000:13:55:36", "-07:00", -60, ""},
    {"10/Oct/2000:13:55:36", "x0700", -60, ""},
    {"10/Oct/2000:13:55:36", " -0700", -60, ""},
    // Dates without all six fields.
    {"", "-0700", -60, ""},
    {"10/Oct/2000:13:55", "-0700", -60, ""},
    {"10/Sept/2000:13:55:36", "-0700", -60, ""},
    {"10-Oct-2000:13:55:36", "-0700", -60, ""},
    {"10/Oct/2000:13:55:xx", "-0700", -60, ""},
    // Month names that match no entry.
    {"10/Foo/2000:13:55:36", "-0700", -60, ""},
    {"10/Oc/2000:13:55:36", "-0700", -60, ""},
    // Dates the calendar rejects.
    {"31/Feb/2000:13:55:36", "-0700", -60, ""},
    {"29/Feb/1900:13:55:36", "-0700", -60, ""},
    {"29/Feb/2001:13:55:36", "-0700", -60, ""},
    {"31/Apr/2000:13:55:36", "-0700", -60, ""},
    {"00/Oct/2000:13:55:36", "-0700", -60, ""},
    {"-1/Oct/2000:13:55:36", "-0700", -60, ""},
    {"10/Oct/2000:24:00:00", "-0700", -60, ""},
    {"10/Oct/2000:13:60:00", "-0700", -60, ""},
    {"10/Oct/2000:13:55:60", "-0700", -60, ""},
    {"10/Oct/2000:-1:55:36", "-0700", -60, ""},
    // Fields far past 32 bits must not wrap into valid ones (2^32 + 10, 2^32 + 13, 2^64 + 2000).
    {"4294967306/Oct/2000:13:55:36", "-0700", -60, ""},
    {"10/Oct/2000:4294967309:55:36", "-0700", -60, ""},
    {"10/Oct/18446744073709553616:13:55:36", "-0700", -60, ""},
    // Local times outside the years 100 to 9999, whichever step crosses the edge.
    {"10/Oct/0099:13:55:36", "-0700", -60, ""},
    {"10/Oct/10000:13:55:36", "-0700", -60, ""},
    {"10/Oct/-2000:13:55:36", "-0700", -60, ""},
    {"01/Jan/0100:00:10:00", "+0100", 0, ""},
    {"31/Dec/9999:23:30:00", "-0100", 0, ""},
    {"01/Jan/0100:00:30:00", "+0000", 60, ""},
    {"31/Dec/9999:23:30:00", "+0000", -60, ""},
};

// Only the local time has to be writable: the log time and UTC may lie in any year, and the
// calendar before the year 100 is the proleptic Gregorian one, with a leap day in the year 0.
const LocalTimeCase kYearEdgeCases[] = {
    // Into the year 100 by the log's zone, by the bias, and by both one after the other.
    {"31/Dec/0099:23:30:00", "-0100", 0, "01/Jan/0100:00:30:00 -0000"},
    {"31/Dec/0099:23:30:00", "+0000", -60, "01/Jan/0100:00:30:00 +0100"},
    {"01/Jan/0100:00:30:00", "+0100", -60, "01/Jan/0100:00:30:00 +0100"},
    {"31/Dec/0099:23:59:59", "+0000", -1, "01/Jan/0100:00:00:59 +0001"},
    {"31/Dec/0099:23:59:59", "+0000", 0, ""},
    // From the years 0 and 1 only a bias of centuries reaches the year 100: 36525 days from the
    // year 0 (a leap year) and 36159 from the year 1. The year 100 has no 29 Feb.
    {"01/Jan/0000:00:00:00", "+0000", -36525 * 1440, "01/Jan/0100:00:00:00 +87660000"},
    {"29/Feb/0000:12:00:00", "+0000", -36525 * 1440, "01/Mar/0100:12:00:00 +87660000"},
    {"01/Jan/0001:00:00:00", "+0000", -36159 * 1440, "01/Jan/0100:00:00:00 +86781600"},
    {"31/Dec/0000:23:59:59", "+0000", -36159 * 1440, ""},
    {"29/Feb/0001:12:00:00", "+0000", -36525 * 1440, ""},
    {"01/Jan/0001:00:00:00", "-0700", -60, ""},
    // Out past 9999, by the bias and by the log's zone.
    {"31/Dec/9999:23:59:59", "+0000", -1, ""},
    {"01/Jan/10000:00:30:00", "+0100", 0, "31/Dec/9999:23:30:00 -0000"},
    {"01/Jan/10000:00:30:00", "+0000", 31, "31/Dec/9999:23:59:00 -0031"},
    {"01/Jan/10000:00:30:00", "+0000", 30, ""},
};

void ExpectLocalTimes(const LocalTimeCase* begin, const LocalTimeCase* end) {
    for (const LocalTimeCase* test = begin; test != end; ++test) {
        SCOPED_TRACE(std::string(test->date) + " " + test->zone + " bias " +
                     std::to_string(test->bias));
        EXPECT_EQ(ToLocalLogTime(test->date, test->zone, FixedBias(test->bias)), test->result);
    }
}

} // namespace

TEST(ToLocalLogTime, MovesTheLogTimeIntoTheComputersZone) {
    ExpectLocalTimes(std::begin(kLocalTimeCases), std::end(kLocalTimeCases));
}

TEST(ToLocalLogTime, OnlyTheLocalYearMustLieIn100To9999) {
    ExpectLocalTimes(std::begin(kYearEdgeCases), std::end(kYearEdgeCases));
}

TEST(LogDateTime, MakeValidatesEveryField) {
    const struct {
        long long year, month, day, hour, minute, second;
        bool valid;
    } cases[] = {
        {2000, 2, 29, 0, 0, 0, true},
        {2004, 2, 29, 0, 0, 0, true},
        {1900, 2, 29, 0, 0, 0, false},
        {2100, 2, 29, 0, 0, 0, false},
        {2001, 2, 29, 0, 0, 0, false},
        {2001, 2, 28, 23, 59, 59, true},
        {2000, 12, 31, 0, 0, 0, true},
        {2000, 11, 31, 0, 0, 0, false},
        {2000, 0, 1, 0, 0, 0, false},
        {2000, 13, 1, 0, 0, 0, false},
        {2000, 1, 0, 0, 0, 0, false},
        {2000, 1, 32, 0, 0, 0, false},
        {2000, 1, 1, 24, 0, 0, false},
        {2000, 1, 1, 0, 60, 0, false},
        {2000, 1, 1, 0, 0, 60, false},
        {2000, 1, 1, -1, 0, 0, false},
        // Any year an int holds, leap years counted back through the year 0.
        {99, 12, 31, 0, 0, 0, true},
        {10000, 1, 1, 0, 0, 0, true},
        {0, 2, 29, 0, 0, 0, true},
        {1, 2, 29, 0, 0, 0, false},
        {-4, 2, 29, 0, 0, 0, true},
        {-100, 2, 29, 0, 0, 0, false},
        {-400, 2, 29, 0, 0, 0, true},
        {-1, 2, 29, 0, 0, 0, false},
        {INT_MAX, 12, 31, 0, 0, 0, true},
        {INT_MIN, 1, 1, 0, 0, 0, true},
        // Leap years far past the years 0-399 are told apart like those in them.
        {32768, 2, 29, 0, 0, 0, true},
        {-32800, 2, 29, 0, 0, 0, true},
        {2147483600LL, 2, 29, 0, 0, 0, true},
        {2147483500LL, 2, 29, 0, 0, 0, false},
        {-2147483600LL, 2, 29, 0, 0, 0, true},
        {-2147483500LL, 2, 29, 0, 0, 0, false},
        {INT_MAX + 1LL, 1, 1, 0, 0, 0, false},
        {INT_MIN - 1LL, 1, 1, 0, 0, 0, false},
        {4294969296LL, 1, 1, 0, 0, 0, false},
        {2000, 4294967297LL, 1, 0, 0, 0, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.year) + "-" + std::to_string(test.month) + "-" +
                     std::to_string(test.day) + " " + std::to_string(test.hour) + ":" +
                     std::to_string(test.minute) + ":" + std::to_string(test.second));
        const auto value =
            LogDateTime::Make(test.year, test.month, test.day, test.hour, test.minute, test.second);
        EXPECT_EQ(value.has_value(), test.valid);
    }
}

TEST(LogDateTime, PlusCarriesIntoDaysMonthsAndYears) {
    struct Moment {
        int year, month, day, hour, minute, second;
    };
    const struct {
        Moment from;
        std::int64_t seconds;
        std::optional<Moment> to;
    } cases[] = {
        {{1999, 12, 31, 23, 59, 59}, 1, Moment{2000, 1, 1, 0, 0, 0}},
        {{2000, 3, 1, 0, 0, 0}, -1, Moment{2000, 2, 29, 23, 59, 59}},
        {{1900, 3, 1, 0, 0, 0}, -1, Moment{1900, 2, 28, 23, 59, 59}},
        {{2000, 1, 1, 0, 0, 0}, 366LL * 86400, Moment{2001, 1, 1, 0, 0, 0}},
        {{2000, 1, 1, 0, 0, 0}, 0, Moment{2000, 1, 1, 0, 0, 0}},
        {{9999, 12, 31, 23, 59, 59}, 1, Moment{10000, 1, 1, 0, 0, 0}},
        {{100, 1, 1, 0, 0, 0}, -1, Moment{99, 12, 31, 23, 59, 59}},
        {{0, 3, 1, 0, 0, 0}, -1, Moment{0, 2, 29, 23, 59, 59}},
        {{1, 1, 1, 0, 0, 0}, -1, Moment{0, 12, 31, 23, 59, 59}},
        {{0, 1, 1, 0, 0, 0}, -1, Moment{-1, 12, 31, 23, 59, 59}},
        // Across the edges of the 400-year cycles, and many cycles at once.
        {{399, 12, 31, 23, 59, 59}, 1, Moment{400, 1, 1, 0, 0, 0}},
        {{-400, 1, 1, 0, 0, 0}, -1, Moment{-401, 12, 31, 23, 59, 59}},
        {{32768, 2, 28, 12, 0, 0}, 86400, Moment{32768, 2, 29, 12, 0, 0}},
        {{-32800, 3, 1, 0, 0, 0}, -1, Moment{-32800, 2, 29, 23, 59, 59}},
        {{2000, 2, 29, 0, 0, 0}, 146097LL * 86400 * 100, Moment{42000, 2, 29, 0, 0, 0}},
        {{2000, 2, 29, 0, 0, 0}, -146097LL * 86400 * 100, Moment{-38000, 2, 29, 0, 0, 0}},
        {{INT_MAX, 12, 31, 23, 59, 59}, 1, std::nullopt},
        {{INT_MIN, 1, 1, 0, 0, 0}, -1, std::nullopt},
        {{2000, 1, 1, 0, 0, 0}, INT64_MAX, std::nullopt},
        {{2000, 1, 1, 0, 0, 0}, INT64_MIN, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE("plus " + std::to_string(test.seconds) + " from year " +
                     std::to_string(test.from.year));
        const auto from = LogDateTime::Make(test.from.year, test.from.month, test.from.day,
                                            test.from.hour, test.from.minute, test.from.second);
        ASSERT_TRUE(from);
        const auto to = from->Plus(test.seconds);
        ASSERT_EQ(to.has_value(), test.to.has_value());
        if (!to)
            continue;
        EXPECT_EQ(to->year, test.to->year);
        EXPECT_EQ(to->month, test.to->month);
        EXPECT_EQ(to->day, test.to->day);
        EXPECT_EQ(to->hour, test.to->hour);
        EXPECT_EQ(to->minute, test.to->minute);
        EXPECT_EQ(to->second, test.to->second);
    }
}

namespace {

// Sets TZ for one test and puts the old value back afterwards.
class LocalBiasTest : public ::testing::Test {
protected:
    std::int32_t BiasIn(const char* tz) const {
        m_timeZone.Set(tz);
        return GetLocalBias();
    }

    ScopedTimeZone m_timeZone;
};

} // namespace

TEST_F(LocalBiasTest, IsTheStandardOffsetOfTheZoneInTZ) {
    const struct {
        const char* tz;
        std::int32_t bias;
    } cases[] = {
        {"UTC0", 0},
        {"EST5EDT", 300},
        {"EST5EDT,M3.2.0,M11.1.0", 300},
        {"IST-5:30", -330},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60},
        {"NST3:30NDT", 210},
        {"JST-9", -540},
        // Daylight saving in January, south of the equator.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 240},
        // Summer as standard time and winter as a negative daylight saving: the clocks show
        // +0000 in winter, though the zone's standard offset (timezone) is +0100.
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.tz);
        EXPECT_EQ(BiasIn(test.tz), test.bias);
    }
}

TEST_F(LocalBiasTest, NamedZonesGiveTheirStandardOffset) {
    const struct {
        const char* tz;
        std::int32_t bias;
    } cases[] = {
        {"Asia/Kolkata", -330},    {"Asia/Tokyo", -540},       {"America/New_York", 300},
        {"Europe/Berlin", -60},    {"Europe/Dublin", 0},       {"Australia/Sydney", -600},
        {"America/Santiago", 240}, {"Pacific/Auckland", -720},
    };
    for (const auto& test : cases) {
        if (!std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / test.tz))
            GTEST_SKIP() << "no time zone " << test.tz << " on this machine";
    }
    for (const auto& test : cases) {
        SCOPED_TRACE(test.tz);
        EXPECT_EQ(BiasIn(test.tz), test.bias);
    }
}

TEST_F(LocalBiasTest, LocalTimeUsesStandardTimeInSummerToo) {
    m_timeZone.Set("EST5EDT");
    EXPECT_EQ(ToLocalLogTime("10/Jul/2000:12:00:00", "+0000"), "10/Jul/2000:07:00:00 -0500");
    m_timeZone.Set("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(ToLocalLogTime("10/Jul/2000:12:00:00", "+0000"), "10/Jul/2000:13:00:00 +0100");
    m_timeZone.Set("AEST-10AEDT,M10.1.0,M4.1.0/3");
    EXPECT_EQ(ToLocalLogTime("10/Jan/2000:12:00:00", "+0000"), "10/Jan/2000:22:00:00 +1000");
    m_timeZone.Set("IST-1GMT0,M10.5.0,M3.5.0/1");
    EXPECT_EQ(ToLocalLogTime("10/Jan/2000:12:00:00", "+0000"), "10/Jan/2000:12:00:00 -0000");
    EXPECT_EQ(ToLocalLogTime("10/Jul/2000:12:00:00", "+0000"), "10/Jul/2000:12:00:00 -0000");
}
