/*
 * Checks ReadVisitorLogOverview, which reads a visitor log through a CXmlCursor into counts of
 * hosts and visits, visits per hour and per calendar day, and unreadable dates. It also ranks the
 * ten hosts with the most bytes and the most pages. Hours and days are taken on the clock written
 * in each date, not moved to one zone. When a CVisitClassTally is passed, each visit is also
 * classed as a person's, a robot's or neither, with browser, system, robot and country rankings;
 * countries need an open CountryDatabase. Fixtures are XML text written into a TempDir, or files
 * from the test data folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "TestFiles.h"
#include "analyze/VisitorLogOverview.h"

namespace {

// One visitor of a fixture: its counts and the dates of its visits.
struct FixtureVisitor {
    // Every field goes into the XML unescaped. Pages and bytes are text, so empty, negative and
    // oversized counts can be written.
    std::string host;
    std::string pages;
    std::string bytes;
    std::vector<std::string> dates;
};

// Writes a fixed totalvisitors of 0. Each visitor gets one visits element, whose visit children
// each have a date plus cmd and request children, followed by an empty whois.
std::string VisitorLogText(const std::vector<FixtureVisitor>& visitors) {
    std::string xml = "<?xml version=\"1.0\"?>\n<dataroot totalvisitors=\"0\">\n";
    for (const FixtureVisitor& v : visitors) {
        xml += "<visitor host=\"" + v.host + "\" pages=\"" + v.pages + "\" bytes=\"" + v.bytes +
               "\"><visits>";
        for (const std::string& date : v.dates)
            xml += "<visit date=\"" + date + "\"><cmd>GET</cmd><request>/</request></visit>";
        xml += "</visits><whois/></visitor>\n";
    }
    return xml + "</dataroot>\n";
}

VisitorLogOverviewResult ReadText(const std::string& xml) {
    TempDir dir;
    WriteBytes(dir.File("visitors.xml"), xml);
    CXmlCursor cursor;
    return ReadVisitorLogOverview(cursor, dir.File("visitors.xml").string());
}

// Fails the test if the reading reports any error, then moves the overview out of the result.
VisitorLogOverview ReadVisitors(const std::vector<FixtureVisitor>& visitors) {
    VisitorLogOverviewResult result = ReadText(VisitorLogText(visitors));
    EXPECT_EQ(result.error, "");
    return std::move(result.overview);
}

// Counts days from 1970-01-01 in the proleptic Gregorian calendar, the scale firstDay is checked
// against. For example, 1970-01-02 is 1, and days before 1970 are negative.
std::int64_t DayNumber(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return sys_days{std::chrono::year(year) / month / day}.time_since_epoch().count();
}

// The hours with visits, and their counts.
std::map<int, std::uint64_t> BusyHours(const VisitorLogOverview& overview) {
    std::map<int, std::uint64_t> hours;
    for (int hour = 0; hour < 24; ++hour)
        if (overview.visitsPerHour[static_cast<std::size_t>(hour)] != 0)
            hours[hour] = overview.visitsPerHour[static_cast<std::size_t>(hour)];
    return hours;
}

} // namespace

TEST(VisitorLogOverview, TimeSeriesFollowTheClockThatWroteEachDate) {
    struct Case {
        const char* name;
        std::vector<std::string> dates;
        std::map<int, std::uint64_t> hours;
        std::int64_t firstDay;
        std::vector<std::uint64_t> perDay;
        std::uint64_t unreadable;
    };
    // visitsPerDay starts at firstDay and holds one count for each calendar day through the last
    // day seen. So 30 April to 3 May gives four entries, {2, 0, 0, 1}, and an earlier day from a
    // later visit moves firstDay back.
    const Case cases[] = {
        {"one day, one zone",
         {"10/Oct/2000:13:55:36 -0700", "10/Oct/2000:14:00:00 -0700", "10/Oct/2000:13:56:00 -0700"},
         {{13, 2}, {14, 1}},
         DayNumber(2000, 10, 10),
         {3},
         0},
        // The same instant written in two zones falls on two hours and two days.
        {"two zones",
         {"10/Oct/2000:23:30:00 -0700", "11/Oct/2000:08:30:00 +0200"},
         {{23, 1}, {8, 1}},
         DayNumber(2000, 10, 10),
         {1, 1},
         0},
        {"midnight and the last second of a day",
         {"01/Jan/2024:00:00:00 +0000", "31/Dec/2023:23:59:59 +0000"},
         {{0, 1}, {23, 1}},
         DayNumber(2023, 12, 31),
         {1, 1},
         0},
        {"days without visits stand as zeros, across a month's end",
         {"30/Apr/2024:10:00:00 +0100", "03/May/2024:10:00:00 +0100", "30/Apr/2024:11:00:00 +0100"},
         {{10, 2}, {11, 1}},
         DayNumber(2024, 4, 30),
         {2, 0, 0, 1},
         0},
        {"a later visitor's earlier day moves the start",
         {"05/Mar/2024:09:00:00 +0000", "03/Mar/2024:09:00:00 +0000"},
         {{9, 2}},
         DayNumber(2024, 3, 3),
         {1, 0, 1},
         0},
        {"before 1970 and on a leap day",
         {"29/Feb/1968:12:00:00 -0500", "01/Mar/1968:01:00:00 -0500"},
         {{12, 1}, {1, 1}},
         DayNumber(1968, 2, 29),
         {1, 1},
         0},
        {"month names in any case",
         {"10/OCT/2000:07:00:00 +0000"},
         {{7, 1}},
         DayNumber(2000, 10, 10),
         {1},
         0},
        {"unreadable dates are counted apart",
         {"", "10/Oct/2000:13:55:36 ", "10/Oct/2000:13:55:36", "31/Feb/2000:10:00:00 +0000",
          "10/Foo/2000:10:00:00 +0000", "10/Oct/2000:24:00:00 +0000", "10/Oct/2000:13:55:36 0700",
          "10/Oct/10000:10:00:00 +0000", "10/Oct/0:10:00:00 +0000", "yesterday",
          "10/Oct/2000:06:00:00 +0000"},
         {{6, 1}},
         DayNumber(2000, 10, 10),
         {1},
         10},
        {"no readable date at all", {"-", "10/Oct/2000"}, {}, 0, {}, 2},
    };
    // Each of the ten unreadable dates breaks one rule: it is empty, a word, has no zone or an
    // unsigned one, names a day past the month's end, has an unknown month or hour 24, or has a
    // year outside 1 to 9999. Such dates count toward visits and unreadableDates but toward no
    // hour or day.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One visitor "h" carries every date, so overview.visits counts all of them, readable or
        // not.
        const VisitorLogOverview overview = ReadVisitors({{"h", "1", "1", c.dates}});
        EXPECT_EQ(overview.visits, c.dates.size());
        EXPECT_EQ(overview.unreadableDates, c.unreadable);
        EXPECT_EQ(BusyHours(overview), c.hours);
        EXPECT_EQ(overview.visitsPerDay, c.perDay);
        // With no readable date, visitsPerDay is empty and firstDay is left unchecked.
        if (!c.perDay.empty()) {
            EXPECT_EQ(overview.firstDay, c.firstDay);
        }
    }
}

TEST(VisitorLogOverview, RankingsKeepTheTenLargestWithTiesInFileOrder) {
    struct Case {
        const char* name;
        std::vector<FixtureVisitor> visitors;
        std::vector<HostCount> byBytes;
        std::vector<HostCount> byPages;
    };
    std::vector<FixtureVisitor> twelve;
    std::vector<HostCount> twelveByBytes;
    for (int i = 1; i <= 12; ++i) {
        const std::string host = "10.0.0." + std::to_string(i);
        // Bytes grow with i, so the first two hosts drop out; every host has 5 pages.
        twelve.push_back({host, "5", std::to_string(i * 100), {}});
        // Inserting at the front leaves twelveByBytes descending, from 1200 down to 300.
        if (i > 2)
            twelveByBytes.insert(twelveByBytes.begin(), HostCount{host, std::uint64_t(i) * 100});
    }
    // All twelve hosts tie at 5 pages, so the page ranking is the first ten in file order.
    std::vector<HostCount> firstTenWithFivePages;
    for (int i = 1; i <= 10; ++i)
        firstTenWithFivePages.push_back({"10.0.0." + std::to_string(i), 5});

    // In the 64-bit case, "past" has 99999999999999999999 pages, which stops at
    // 9223372036854775807 and ties with "large"; "large" stays ahead by file order. " 12abc" reads
    // as 12 after the space, "0x10" as 0, stopping at the x, and empty or negative text counts as
    // 0.
    const Case cases[] = {
        {"more than ten hosts; equal counts keep file order", twelve, twelveByBytes,
         firstTenWithFivePages},
        {"ties between larger ones",
         {{"a", "1", "7", {}}, {"b", "3", "9", {}}, {"c", "3", "7", {}}, {"d", "2", "9", {}}},
         {{"b", 9}, {"d", 9}, {"a", 7}, {"c", 7}},
         {{"b", 3}, {"c", 3}, {"d", 2}, {"a", 1}}},
        {"64-bit counts, and counts past them stop at the limit",
         {{"small", "1", "4294967296", {}},
          {"large", "9223372036854775807", "9223372036854775806", {}},
          {"past", "99999999999999999999", "9223372036854775807", {}}},
         {{"past", 9223372036854775807ULL},
          {"large", 9223372036854775806ULL},
          {"small", 4294967296ULL}},
         {{"large", 9223372036854775807ULL}, {"past", 9223372036854775807ULL}, {"small", 1}}},
        {"missing, negative and odd counts count as the C library reads them",
         {{"none", "", "", {}}, {"neg", "-5", "-1", {}}, {"odd", " 12abc", "0x10", {}}},
         {{"none", 0}, {"neg", 0}, {"odd", 0}},
         {{"odd", 12}, {"none", 0}, {"neg", 0}}},
        {"no visitors", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VisitorLogOverview overview = ReadVisitors(c.visitors);
        // hosts counts visitor elements, including those with no visits.
        EXPECT_EQ(overview.hosts, c.visitors.size());
        EXPECT_EQ(overview.topByBytes, c.byBytes);
        EXPECT_EQ(overview.topByPages, c.byPages);
    }
}

TEST(VisitorLogOverview, CountsHostsAndVisitsApart) {
    // Two hosts with three visits, one of them in a second visits element, and elements of
    // other names in between.
    const VisitorLogOverviewResult result = ReadText(
        "<dataroot><visitor host=\"a\"><visits><visit date=\"10/Oct/2000:13:55:36 -0700\"/>"
        "<other/><visit date=\"x\"/></visits><whois/></visitor><note/>"
        "<visitor host=\"b\"><visits/><visits><visit date=\"10/Oct/2000:14:00:00 -0700\"/>"
        "</visits></visitor></dataroot>");
    ASSERT_EQ(result.error, "");
    // There are three visits: two in a's only visits element and one in b's second. The empty
    // visits element adds none, and the date "x" is the single unreadable one.
    EXPECT_EQ(result.overview.hosts, 2u);
    EXPECT_EQ(result.overview.visits, 3u);
    EXPECT_EQ(result.overview.unreadableDates, 1u);
}

TEST(VisitorLogOverview, ReadsTheWorkedExample) {
    CXmlCursor cursor;
    const VisitorLogOverviewResult result =
        ReadVisitorLogOverview(cursor, TALLYVANE_TEST_DATA "/worked_example.xml");
    ASSERT_EQ(result.error, "");
    const VisitorLogOverview& overview = result.overview;
    EXPECT_EQ(overview.hosts, 2u);
    EXPECT_EQ(overview.visits, 3u);
    EXPECT_EQ(BusyHours(overview), (std::map<int, std::uint64_t>{{13, 2}, {14, 1}}));
    EXPECT_EQ(overview.firstDay, DayNumber(2000, 10, 10));
    EXPECT_EQ(overview.visitsPerDay, std::vector<std::uint64_t>{3});
    EXPECT_EQ(overview.topByBytes,
              (std::vector<HostCount>{{"10.0.0.1", 7000}, {"10.0.0.2", 4096}}));
    EXPECT_EQ(overview.topByPages, (std::vector<HostCount>{{"10.0.0.1", 4}, {"10.0.0.2", 1}}));
}

TEST(VisitorLogOverview, FilesThatAreNotVisitorLogsAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string xml;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"empty file", "", "no document element"},
        {"truncated", "<dataroot><visitor host=\"a\">", "at line 1"},
        {"other root", "<html><dataroot/></html>", "not a visitor log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VisitorLogOverviewResult result = ReadText(c.xml);
        EXPECT_NE(result.error.find(c.reasonPart), std::string::npos) << result.error;
        // A refused file leaves the overview empty, with zero hosts.
        EXPECT_EQ(result.overview.hosts, 0u);
    }
    CXmlCursor cursor;
    // A missing file gives some error text; its wording is not checked here.
    EXPECT_NE(ReadVisitorLogOverview(cursor, "/nonexistent/visitors.xml").error, "");
}

namespace {

// Five visitors: a crawler, curl, Firefox with an empty agent, an empty agent alone, and Firefox
// after a first fetch of /robots.txt; their hosts in the test database's ranges.
const std::string kClassesExample = TALLYVANE_TEST_DATA "/classes_example.xml";
const std::filesystem::path kTestCountries = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";
// An absolute path to the agent data set as installed on the system, so the classed tests need it
// present there.
const std::string kInstalledDataSet = "/usr/share/uap-core/regexes.yaml";

// The classifier must load the data set without a warning. Passing the tally as the third argument
// is what fills overview.classes. countries may be unopened, which is how the country-free test
// runs.
VisitorLogOverview ReadClassified(const CountryDatabase& countries) {
    CAgentClassifier agents(kInstalledDataSet);
    EXPECT_FALSE(agents.Warning()) << *agents.Warning();
    CVisitClassTally tally(agents, countries);
    CXmlCursor cursor;
    VisitorLogOverviewResult result = ReadVisitorLogOverview(cursor, kClassesExample, &tally);
    EXPECT_EQ(result.error, "");
    return std::move(result.overview);
}

} // namespace

TEST(VisitorLogOverview, WhoMadeTheVisitsIsCountedVisitByVisit) {
    const CountryDatabase countries(kTestCountries);
    ASSERT_TRUE(countries.IsOpen());
    const VisitorLogOverview overview = ReadClassified(countries);
    // The dates and rankings are read as without the classes.
    EXPECT_EQ(overview.visits, 8u);
    EXPECT_EQ(overview.visitsPerDay, std::vector<std::uint64_t>{8});
    ASSERT_TRUE(overview.classes);
    const VisitClassOverview& classes = *overview.classes;
    // The robots.txt fetch is a robot's, the same Firefox's next visit a person's; the empty
    // agents are neither.
    EXPECT_EQ(classes.peopleVisits, 2u);
    // People's 2, robots' 4 and unidentified 2 add up to the 8 visits read.
    EXPECT_EQ(classes.robotVisits, 4u);
    EXPECT_EQ(classes.unidentifiedVisits, 2u);
    // The browser and system rankings hold the two people's visits, while the robots.txt fetch is
    // ranked among robots under its browser's name.
    EXPECT_EQ(classes.topBrowsers, (std::vector<NamedCount>{{"Firefox", 2}}));
    EXPECT_EQ(classes.topSystems, (std::vector<NamedCount>{{"Ubuntu", 2}}));
    EXPECT_EQ(classes.topRobots,
              (std::vector<NamedCount>{{"Googlebot", 2}, {"curl", 1}, {"Firefox", 1}}));
    EXPECT_TRUE(classes.hasCountries);
    // A tie stands in file order; the unplaced host and the robots' countries count for none.
    EXPECT_EQ(classes.topCountries,
              (std::vector<CountryCount>{{{"JP", "Japan"}, 1}, {{"DE", "Germany"}, 1}}));
}

TEST(VisitorLogOverview, WithoutACountryDatabaseNoCountryIsCounted) {
    // A default-made CountryDatabase is passed; classing still runs and still finds the 2 people's
    // visits.
    const VisitorLogOverview overview = ReadClassified(CountryDatabase());
    ASSERT_TRUE(overview.classes);
    EXPECT_FALSE(overview.classes->hasCountries);
    EXPECT_TRUE(overview.classes->topCountries.empty());
    EXPECT_EQ(overview.classes->peopleVisits, 2u);
}

TEST(VisitorLogOverview, TheNameRankingsKeepTheTenLargestWithTiesInFileOrder) {
    // Programs, each a robot by its agent alone: eleven with one visit, then curl and Wget with
    // more.
    const std::vector<std::string> agents = {"aria2/1.36.0",
                                             "okhttp/4.9.0",
                                             "Go-http-client/1.1",
                                             "python-requests/2.31",
                                             "libwww-perl/6.67",
                                             "Apache-HttpClient/4.5",
                                             "axios/1.6.0",
                                             "lftp/4.9.2",
                                             "PycURL/7.45.2",
                                             "Java/17.0.2",
                                             "got (https://github.com/sindresorhus/got)",
                                             "curl/8.0",
                                             "curl/8.0",
                                             "curl/8.0",
                                             "Wget/1.21",
                                             "Wget/1.21"};
    // All sixteen visits sit under one visitor with the same date, so only the agent differs
    // between them.
    std::string xml = "<dataroot><visitor host=\"a\"><visits>";
    for (const std::string& agent : agents)
        xml += "<visit date=\"10/Oct/2000:13:55:36 -0700\"><request>/</request><agent>" + agent +
               "</agent></visit>";
    xml += "</visits></visitor></dataroot>";
    TempDir dir;
    WriteBytes(dir.File("visitors.xml"), xml);
    CAgentClassifier classifier(kInstalledDataSet);
    // A default-made CountryDatabase, since countries play no part in this ranking.
    const CountryDatabase countries;
    CVisitClassTally tally(classifier, countries);
    CXmlCursor cursor;
    const VisitorLogOverviewResult result =
        ReadVisitorLogOverview(cursor, dir.File("visitors.xml").string(), &tally);
    ASSERT_TRUE(result.overview.classes);
    // Every agent is a robot's. The ranking puts the counts of 3 and 2 first, then the first eight
    // single-visit programs in file order, so the last three drop out. Names come from the data
    // set, not the agent text.
    EXPECT_EQ(result.overview.classes->robotVisits, agents.size());
    EXPECT_EQ(result.overview.classes->topRobots, (std::vector<NamedCount>{{"curl", 3},
                                                                           {"Wget", 2},
                                                                           {"aria2", 1},
                                                                           {"okhttp", 1},
                                                                           {"Go-http-client", 1},
                                                                           {"Python Requests", 1},
                                                                           {"libwww-perl", 1},
                                                                           {"Apache-HttpClient", 1},
                                                                           {"axios", 1},
                                                                           {"lftp", 1}}));
}
