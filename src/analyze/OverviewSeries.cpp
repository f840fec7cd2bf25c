/*
 * Turns a VisitorLogOverview into the lists the front ends go through: totals with their keys and
 * titles, and series whose points are a text label with a count. Small helpers turn the hour
 * counts, day counts and rankings into SeriesPoint lists. The class series follow the log's own
 * series only when the overview has class data: kinds of visit, top browsers, systems and robots,
 * and countries when a country database placed them. DayText turns day numbers into YYYY-MM-DD
 * labels.
 */
#include "analyze/OverviewSeries.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

std::vector<SeriesPoint> HourPoints(const VisitorLogOverview& overview) {
    std::vector<SeriesPoint> points;
    for (std::size_t hour = 0; hour < overview.visitsPerHour.size(); ++hour) {
        // Three bytes hold two digits and the terminator, so hour 7 is labelled "07".
        char label[3];
        std::snprintf(label, sizeof label, "%02zu", hour);
        points.push_back({label, overview.visitsPerHour[hour]});
    }
    return points;
}

std::vector<SeriesPoint> DayPoints(const VisitorLogOverview& overview) {
    std::vector<SeriesPoint> points;
    points.reserve(overview.visitsPerDay.size());
    // Each count is labelled with the day after the previous one, starting at firstDay. With
    // firstDay 0 and three counts the labels run from 1970-01-01 to 1970-01-03.
    std::int64_t day = overview.firstDay;
    for (const std::uint64_t visits : overview.visitsPerDay)
        points.push_back({DayText(day++), visits});
    return points;
}

std::vector<SeriesPoint> RankingPoints(const std::vector<HostCount>& ranking) {
    std::vector<SeriesPoint> points;
    points.reserve(ranking.size());
    for (const HostCount& entry : ranking)
        points.push_back({entry.host, entry.count});
    return points;
}

std::vector<SeriesPoint> NamePoints(const std::vector<NamedCount>& ranking) {
    std::vector<SeriesPoint> points;
    points.reserve(ranking.size());
    for (const NamedCount& entry : ranking)
        points.push_back({entry.name, entry.count});
    return points;
}

std::vector<SeriesPoint> CountryPoints(const std::vector<CountryCount>& ranking, CountryForm form) {
    std::vector<SeriesPoint> points;
    points.reserve(ranking.size());
    // The caller's form decides how each country is named in its label.
    for (const CountryCount& entry : ranking)
        points.push_back({CountryText(entry.country, form), entry.count});
    return points;
}

} // namespace

std::vector<OverviewTotal> OverviewTotals(const VisitorLogOverview& overview) {
    return {
        {"totalvisitors", "Total visitors", overview.totalVisitors, false},
        {"totalpages", "Total pages", overview.totalPages, false},
        {"totalKB", "Total KB", overview.totalKB, false},
        {"hosts", "Hosts", std::to_string(overview.hosts), true},
        {"unreadableDates", "Visits with unreadable dates",
         std::to_string(overview.unreadableDates), true},
    };
}

std::vector<OverviewSeries> OverviewSeriesOf(const VisitorLogOverview& overview,
                                             CountryForm countries) {
    constexpr const char* kNoDate = "no visit has a readable date.";
    constexpr const char* kNoVisitor = "the visitor log has no visitors.";
    // The order of this list is the order in which the front ends show the series.
    std::vector<OverviewSeries> series = {
        {"visitsPerHour", "Visits per hour", "Hour", "Visits", "hour", "visits", "visits", kNoDate,
         SeriesShape::HourOfDay, HourPoints(overview)},
        {"visitsPerDay", "Visits per day", "Day", "Visits", "date", "visits", "visits", kNoDate,
         SeriesShape::DayByDay, DayPoints(overview)},
        {"topHostsByBytes", "Top hosts by bytes", "Host", "Bytes", "host", "bytes", "bytes",
         kNoVisitor, SeriesShape::Ranking, RankingPoints(overview.topByBytes)},
        {"topHostsByPages", "Top hosts by page views", "Host", "Page views", "host", "pages",
         "page views", kNoVisitor, SeriesShape::Ranking, RankingPoints(overview.topByPages)},
    };
    // Without class data none of the class series is added, not even as an empty series.
    if (overview.classes)
        for (OverviewSeries& classSeries : ClassSeriesOf(*overview.classes, countries))
            series.push_back(std::move(classSeries));
    return series;
}

std::vector<OverviewSeries> ClassSeriesOf(const VisitClassOverview& classes,
                                          CountryForm countries) {
    constexpr const char* kNoPerson = "no visit was a person's.";
    // Visits that are neither stand apart, so that the other two are not read as all of them.
    std::vector<SeriesPoint> kinds = {{"People", classes.peopleVisits},
                                      {"Robots", classes.robotVisits},
                                      {"Unidentified", classes.unidentifiedVisits}};
    std::vector<OverviewSeries> series = {
        {"peopleAndRobots", "People and robots", "Kind", "Visits", "kind", "visits", "visits",
         "the visitor log has no visits.", SeriesShape::Ranking, std::move(kinds)},
        {"topBrowsers", "Top browsers", "Browser", "People's visits", "browser", "visits", "visits",
         kNoPerson, SeriesShape::Ranking, NamePoints(classes.topBrowsers)},
        {"topSystems", "Top systems", "System", "People's visits", "system", "visits", "visits",
         kNoPerson, SeriesShape::Ranking, NamePoints(classes.topSystems)},
        {"topRobots", "Top robots", "Robot", "Robot visits", "robot", "visits", "visits",
         "no visit was a robot's.", SeriesShape::Ranking, NamePoints(classes.topRobots)},
    };
    // Without a country database no countries series is added at all. An empty one would wrongly
    // say the database placed no person's visit.
    if (classes.hasCountries)
        series.push_back({"topCountries", "Top countries", "Country", "People's visits", "country",
                          "visits", "visits", "the country database places no person's visit.",
                          SeriesShape::Ranking, CountryPoints(classes.topCountries, countries)});
    return series;
}

std::string DayText(std::int64_t day) {
    using namespace std::chrono;
    // Day 0 is 1970-01-01 and day 31 is 1970-02-01, because sys_days counts days from that epoch.
    const year_month_day date{sys_days{days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}
