#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyze/VisitDate.h"

namespace {

std::string Text(const std::optional<WallTime>& wall) {
    return wall ? std::to_string(wall->hour) + "h day " + std::to_string(wall->day) : "none";
}

} // namespace

// Dates read one after the other give what each gives read alone, whatever came before it:
// the day remembered from the last date never stands in for a check of this one.
TEST(WallTimeReader, EachDateReadsAsItWouldAlone) {
    const std::vector<std::string> dates = {
        "01/Mar/2024:00:00:01 +0000",
        "01/Mar/2024:13:55:36 -0700", // the same day in another zone
        "01/Mar/2024:23:59:59 +9999", // no zone on Earth
        "01/Mar/2024:24:00:00 +0000", // no time of day
        "01/Mar/2024:12:60:00 +0000",
        "01/Mar/2024:12:00:00",       // no zone at all
        "01/Mar/2024:7:00:00 +0000",  // not the usual form, read in full
        "02/Mar/2024:01:00:00 +0100", // the next day
        "01/Mar/2024:02:00:00 +0100", // and back
        "31/Feb/2024:02:00:00 +0100", // no such day
        "31/Feb/2024:03:00:00 +0100",
        "01/Jan/0000:00:00:00 +0000", // before the first year
        "01/Jan/0000:01:00:00 +0000",
        "31/Dec/1969:23:00:00 +0000", // before 1970
    };
    CWallTimeReader inTurn;
    for (const std::string& date : dates) {
        SCOPED_TRACE(date);
        CWallTimeReader alone;
        EXPECT_EQ(Text(inTurn.Read(date)), Text(alone.Read(date)));
    }
    CWallTimeReader reader;
    EXPECT_EQ(Text(reader.Read("01/Mar/2024:13:55:36 -0700")), "13h day 19783");
    EXPECT_EQ(Text(reader.Read("31/Dec/1969:23:00:00 +0000")), "23h day -1");
}
