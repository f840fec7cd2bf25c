/*
 * Checks how a visitor log overview becomes totals and chart series. Each test reads the worked
 * example through ReadVisitorLogOverview. OverviewTotals gives the file's own totals first and
 * then the counts made beside them. OverviewSeriesOf gives four time and host series, followed by
 * the visit-class series when the overview has classes. DayText, which writes day numbers as
 * dates, is checked on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyze/OverviewSeries.h"

namespace {

// The error is checked here, so every test fails loudly if the example cannot be read; the
// overview is then moved out of the result.
VisitorLogOverview WorkedExample() {
    CXmlCursor cursor;
    VisitorLogOverviewResult result =
        ReadVisitorLogOverview(cursor, TALLYVANE_TEST_DATA "/worked_example.xml");
    EXPECT_EQ(result.error, "");
    return std::move(result.overview);
}

} // namespace

TEST(OverviewSeries, TotalsAreTheFilesOwnAndTheCountsBesideThem) {
    std::vector<std::tuple<std::string, std::string, bool>> totals;
    for (const OverviewTotal& total : OverviewTotals(WorkedExample()))
        totals.emplace_back(total.key, total.text, total.counted);
    EXPECT_EQ(totals, (std::vector<std::tuple<std::string, std::string, bool>>{
                          {"totalvisitors", "3", false},
                          {"totalpages", "5", false},
                          {"totalKB", "8", false},
                          {"hosts", "2", true},
                          {"unreadableDates", "0", true}}));
}

// Hours run from 00 to 23 with zero counts kept, so a chart has every hour even when it is empty.
// The example has two visits at hour 13 and one at hour 14, all on one day.
TEST(OverviewSeries, EverySeriesOfTheOverviewInItsOrder) {
    const std::vector<OverviewSeries> series =
        OverviewSeriesOf(WorkedExample(), CountryForm::CodeAndName);
    ASSERT_EQ(series.size(), 4u);
    std::vector<SeriesPoint> hours;
    for (const char* hour :
         {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
          "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"})
        hours.push_back({hour, std::string_view(hour) == "13"   ? 2u
                               : std::string_view(hour) == "14" ? 1u
                                                                : 0u});
    const std::vector<std::pair<std::string, std::vector<SeriesPoint>>> expected = {
        {"visitsPerHour", hours},
        {"visitsPerDay", {{"2000-10-10", 3}}},
        {"topHostsByBytes", {{"10.0.0.1", 7000}, {"10.0.0.2", 4096}}},
        {"topHostsByPages", {{"10.0.0.1", 4}, {"10.0.0.2", 1}}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(series[i].key, expected[i].first);
        EXPECT_EQ(series[i].points, expected[i].second) << series[i].key;
    }
}

// Day 0 is 1970-01-01 and days before it are negative, so -1 is 1969-12-31; the cases reach from
// year 1 to year 9999 and include a leap day.
TEST(OverviewSeries, DaysAreWrittenAsIsoDates) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "1970-01-01"},     {-1, "1969-12-31"},      {11027, "2000-03-11"},
        {19782, "2024-02-29"}, {2932896, "9999-12-31"}, {-719162, "0001-01-01"}};
    for (const auto& [day, text] : cases)
        EXPECT_EQ(DayText(day), text) << day;
}

// The class overview is built by hand, so the expected series come straight from these numbers and
// not from a file.
TEST(OverviewSeries, WhoMadeTheVisitsFollowsTheOverviewsOwnSeries) {
    VisitClassOverview classes;
    classes.peopleVisits = 5;
    classes.robotVisits = 7;
    classes.unidentifiedVisits = 1;
    classes.topBrowsers = {{"Firefox", 3}, {"Chrome", 2}};
    classes.topSystems = {{"Ubuntu", 5}};
    classes.topRobots = {{"Googlebot", 7}};
    classes.hasCountries = true;
    classes.topCountries = {{{"DE", "Germany"}, 4}, {{"ZZ", ""}, 1}};
    VisitorLogOverview overview;
    overview.classes = classes;

    struct Case {
        CountryForm form;
        std::vector<SeriesPoint> countries;
    };
    const Case cases[] = {
        // A country without an English name is its code in either form.
        {CountryForm::CodeAndName, {{"DE Germany", 4}, {"ZZ", 1}}},
        {CountryForm::Code, {{"DE", 4}, {"ZZ", 1}}},
    };
    // The four time and host series come first, so the class series start at index 4. Each of them
    // is a ranking, and ClassSeriesOf on its own gives the same number of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form == CountryForm::Code ? "codes" : "codes and names");
        const std::vector<OverviewSeries> series = OverviewSeriesOf(overview, c.form);
        const std::vector<std::pair<std::string, std::vector<SeriesPoint>>> expected = {
            {"peopleAndRobots", {{"People", 5}, {"Robots", 7}, {"Unidentified", 1}}},
            {"topBrowsers", {{"Firefox", 3}, {"Chrome", 2}}},
            {"topSystems", {{"Ubuntu", 5}}},
            {"topRobots", {{"Googlebot", 7}}},
            {"topCountries", c.countries},
        };
        ASSERT_EQ(series.size(), 4 + expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(series[4 + i].key, expected[i].first);
            EXPECT_EQ(series[4 + i].points, expected[i].second) << series[4 + i].key;
            EXPECT_EQ(series[4 + i].shape, SeriesShape::Ranking);
        }
        EXPECT_EQ(ClassSeriesOf(classes, c.form).size(), expected.size());
    }

    // Without a country database there is no country to rank, not an empty ranking.
    classes.hasCountries = false;
    classes.topCountries.clear();
    // With hasCountries false the topCountries series is left out entirely, so only these four
    // keys remain, in their usual order.
    std::vector<std::string> keys;
    for (const OverviewSeries& one : ClassSeriesOf(classes, CountryForm::CodeAndName))
        keys.push_back(one.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"peopleAndRobots", "topBrowsers", "topSystems",
                                              "topRobots"}));
}
