#include "analyze/OverviewSeries.h"

#include <chrono>
#include <cstdio>

namespace {

std::vector<SeriesPoint> HourPoints(const VisitorLogOverview& overview) {
    std::vector<SeriesPoint> points;
    for (std::size_t hour = 0; hour < overview.visitsPerHour.size(); ++hour) {
        char label[3];
        std::snprintf(label, sizeof label, "%02zu", hour);
        points.push_back({label, overview.visitsPerHour[hour]});
    }
    return points;
}

std::vector<SeriesPoint> DayPoints(const VisitorLogOverview& overview) {
    std::vector<SeriesPoint> points;
    points.reserve(overview.visitsPerDay.size());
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

std::vector<OverviewSeries> OverviewSeriesOf(const VisitorLogOverview& overview) {
    return {
        {"visitsPerHour", "Visits per hour", "Hour", "Visits", "hour", "visits", "visits",
         SeriesShape::HourOfDay, HourPoints(overview)},
        {"visitsPerDay", "Visits per day", "Day", "Visits", "date", "visits", "visits",
         SeriesShape::DayByDay, DayPoints(overview)},
        {"topHostsByBytes", "Top hosts by bytes", "Host", "Bytes", "host", "bytes", "bytes",
         SeriesShape::Ranking, RankingPoints(overview.topByBytes)},
        {"topHostsByPages", "Top hosts by page views", "Host", "Page views", "host", "pages",
         "page views", SeriesShape::Ranking, RankingPoints(overview.topByPages)},
    };
}

std::string DayText(std::int64_t day) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}
