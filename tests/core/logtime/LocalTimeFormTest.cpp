/*
 * Runs a whole conversion of a three-line access log through CLogConverter with TZ set to
 * Europe/Berlin, then reads the saved XML back to see which time each line was given. VisitDates
 * writes the log into a fresh temporary directory, points a RecordingOwner at it with the
 * local-time flag, runs ConvertLogToXml with the given options and collects each visit's date
 * attribute in document order. The cases cross the owner's localTime flag with the option's
 * localTimeWithDaylightSaving flag.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "RecordingOwner.h"
#include "ScopedTimeZone.h"
#include "TestFiles.h"

namespace {

// The visit dates a conversion writes for one request of each host, in log order.
std::vector<std::string> VisitDates(const std::string& log, bool localTime,
                                    const ConvertOptions& options) {
    TempDir dir;
    WriteBytes(dir.File("access.log"), log);
    RecordingOwner owner;
    owner.localTime = localTime;
    owner.savePath = dir.File("visitors.xml").string();
    CLogConverter converter(owner);
    EXPECT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string(), options));
    pugi::xml_document saved;
    EXPECT_TRUE(saved.load_file(owner.savePath->c_str()));
    std::vector<std::string> dates;
    // The "//visit" path matches at any depth and yields nodes in document order, so the dates
    // line up with the log's lines.
    for (const pugi::xpath_node visit : saved.select_nodes("//visit"))
        dates.emplace_back(visit.node().attribute("date").value());
    return dates;
}

} // namespace

// The check box turns local time on; the option only says which offset it takes.
TEST(LocalTimeForm, DaylightSavingTakesTheOffsetInForceAtEachDate) {
    // Berlin's rules come from the zone file, so without it the expected offsets cannot be
    // checked.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
        GTEST_SKIP() << "no time zone Europe/Berlin on this machine";
    ScopedTimeZone timeZone;
    timeZone.Set("Europe/Berlin");
    // Either side of the spring change of 2024 (01:00 UTC) and one in winter.
    const std::string log =
        "A - - [31/Mar/2024:00:59:59 +0000] \"GET / HTTP/1.0\" 200 1\n"
        "B - - [31/Mar/2024:01:00:00 +0000] \"GET / HTTP/1.0\" 200 1\n"
        "C - - [10/Jan/2024:12:00:00 -0500] \"GET / HTTP/1.0\" 200 1\n";
    // Line C is 12:00 at -0500, so 17:00 UTC; January is standard time, so both local forms give
    // 18:00 +0100, while the spring lines only differ once daylight saving is asked for.
    const struct {
        const char* name;
        bool localTime;
        bool daylightSaving;
        std::vector<std::string> dates;
    } cases[] = {
        {"the log's own time", false, false,
         {"31/Mar/2024:00:59:59 +0000", "31/Mar/2024:01:00:00 +0000",
          "10/Jan/2024:12:00:00 -0500"}},
        {"daylight saving alone leaves the log's time", false, true,
         {"31/Mar/2024:00:59:59 +0000", "31/Mar/2024:01:00:00 +0000",
          "10/Jan/2024:12:00:00 -0500"}},
        {"standard time all year", true, false,
         {"31/Mar/2024:01:59:59 +0100", "31/Mar/2024:02:00:00 +0100",
          "10/Jan/2024:18:00:00 +0100"}},
        {"with daylight saving", true, true,
         {"31/Mar/2024:01:59:59 +0100", "31/Mar/2024:03:00:00 +0200",
          "10/Jan/2024:18:00:00 +0100"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ConvertOptions options;
        options.localTimeWithDaylightSaving = test.daylightSaving;
        EXPECT_EQ(VisitDates(log, test.localTime, options), test.dates);
    }
}
