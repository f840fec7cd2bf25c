/*
 * Checks ReadIsoInstant, which turns an ISO 8601 date or date-time into Unix seconds. A Z or a
 * numeric offset fixes the zone, and without one the computer's local zone applies. Any other
 * shape, including an impossible day or hour, yields nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScopedTimeZone.h"
#include "filters/IsoInstant.h"

namespace {

constexpr std::int64_t k20240301 = 1709251200; // 2024-03-01T00:00:00Z

// A positive offset means local time runs ahead of UTC, so 10:00+02:00 is 08:00Z and 10:00-07:00
// is 17:00Z.
TEST(IsoInstant, DatesAndTimesWithAZone) {
    const struct {
        std::string text;
        std::int64_t instant;
    } cases[] = {
        {"2024-03-01Z", k20240301},
        {"2024-03-01T10:00Z", k20240301 + 10 * 3600},
        {"2024-03-01T10:00:30Z", k20240301 + 10 * 3600 + 30},
        {"2024-03-01T10:00:00+02:00", k20240301 + 8 * 3600},
        {"2024-03-01T10:00:00+0200", k20240301 + 8 * 3600},
        {"2024-03-01T10:00-07:00", k20240301 + 17 * 3600},
        {"2024-02-29T23:59:59Z", k20240301 - 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(ReadIsoInstant(test.text), test.instant);
    }
}

TEST(IsoInstant, WithoutAZoneTheComputersLocalTimeDaylightSavingIncluded) {
    ScopedTimeZone zone;
    zone.Set("EST5EDT,M3.2.0,M11.1.0");
    ::tzset();
    // Under EST5EDT, March 1 is on standard time, five hours behind UTC, so local midnight is
    // k20240301 plus 5 h. In July daylight saving narrows the gap to four hours, so 10:00 local is
    // 14:00Z. tzset runs after Set so the C library rereads the zone.
    EXPECT_EQ(ReadIsoInstant("2024-03-01"), k20240301 + 5 * 3600);
    EXPECT_EQ(ReadIsoInstant("2024-03-01T10:00"), k20240301 + 15 * 3600);
    EXPECT_EQ(ReadIsoInstant("2024-07-01T10:00:00"), 1719842400); // 14:00Z, daylight saving
}

TEST(IsoInstant, AnythingElseIsRefused) {
    for (const std::string text :
         {"", "2024", "2024-3-01", "2024-03-1", "2024-02-30", "2024-13-01", "2024-03-01T",
          "2024-03-01T10", "2024-03-01T24:00", "2024-03-01T10:60",
          "2024-03-01T10:00:", "2024-03-01 10:00", "2024-03-01T10:00+2", "2024-03-01T10:00+02:0",
          "2024-03-01T10:00z", "2024-03-01T10:00Z ", "01/Mar/2024", "+2024-03-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadIsoInstant(text));
    }
}

} // namespace
