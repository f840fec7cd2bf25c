#include "analyze/VisitorLogOverview.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "analyze/ChildText.h"
#include "analyze/HostRanking.h"
#include "analyze/NotVisitorLogReason.h"
#include "analyze/VisitDate.h"
#include "analyze/VisitorLogAnalysis.h"
#include "text/ScanText.h"

namespace {

// dataroot, visitor, visits, visit: the dates are attributes of the visits.
constexpr std::size_t kDeepestLevelRead = 4;
// The requests and agents of the visits as well, with their text.
constexpr std::size_t kDeepestLevelClassified = 6;

constexpr std::int64_t kSecondsPerDay = 86400;

// The hour and the day (from 1970-01-01) of a date as its clock wrote it.
struct WallTime {
    int hour;
    std::int64_t day;
};

std::optional<WallTime> ReadWallTime(std::string_view date) {
    const auto zoned = ReadVisitDate(date);
    if (!zoned)
        return std::nullopt;
    // The seconds of the wall time read as if it were UTC: their day is the day written.
    const std::int64_t seconds = zoned->time.SecondsSinceEpoch();
    const std::int64_t day = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
    return WallTime{zoned->time.hour, day};
}

// A count as a visitor's attribute holds it, read by the C library's atoi rule; a negative
// one counts as none.
std::uint64_t ReadCount(std::string_view text) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(scan::AsciiToInteger(text), 0));
}

// Visits per day gathered in any order, laid out day by day at the end.
class CDayTally {
public:
    void Add(std::int64_t day) { ++m_visits[day]; }

    void LayOut(VisitorLogOverview& overview) const {
        if (m_visits.empty())
            return;
        const auto [first, last] =
            std::minmax_element(m_visits.begin(), m_visits.end(),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
        overview.firstDay = first->first;
        overview.visitsPerDay.assign(static_cast<std::size_t>(last->first - first->first + 1), 0);
        for (const auto& [day, visits] : m_visits)
            overview.visitsPerDay[static_cast<std::size_t>(day - overview.firstDay)] = visits;
    }

private:
    std::unordered_map<std::int64_t, std::uint64_t> m_visits;
};

// Who made the visit the cursor stands on; the cursor is left there.
void TallyVisit(CXmlCursor& cursor, CVisitClassTally& classes) {
    cursor.StepInto();
    const CXmlCursor::Position start = cursor.GetPosition();
    const std::string request = ChildText(cursor, start, "request");
    const std::string agent = ChildText(cursor, start, "agent");
    classes.AddVisit(agent, request);
    cursor.SetPosition(start);
    cursor.StepOut();
}

// The visit elements of every visits element of the visitor the cursor stands on.
void ReadVisits(CXmlCursor& cursor, VisitorLogOverview& overview, CDayTally& days,
                CVisitClassTally* classes) {
    cursor.StepInto();
    while (cursor.FindElement("visits")) {
        cursor.StepInto();
        while (cursor.FindElement("visit")) {
            ++overview.visits;
            const auto time = ReadWallTime(cursor.GetAttribute("date"));
            if (classes)
                TallyVisit(cursor, *classes);
            if (!time) {
                ++overview.unreadableDates;
                continue;
            }
            ++overview.visitsPerHour[static_cast<std::size_t>(time->hour)];
            days.Add(time->day);
        }
        cursor.StepOut();
    }
    cursor.StepOut();
}

} // namespace

VisitorLogOverviewResult ReadVisitorLogOverview(CXmlCursor& cursor, const std::string& path,
                                                CVisitClassTally* classes) {
    VisitorLogOverviewResult result;
    if (!cursor.LoadFileOutline(path, classes ? kDeepestLevelClassified : kDeepestLevelRead)) {
        result.error = cursor.GetParseError();
        return result;
    }
    cursor.Rewind();
    if (!cursor.FindElement("dataroot")) {
        result.error = NotVisitorLogReason(cursor);
        return result;
    }
    result.overview = GatherVisitorLogOverview(cursor, classes);
    return result;
}

VisitorLogOverview GatherVisitorLogOverview(CXmlCursor& cursor, CVisitClassTally* classes) {
    VisitorLogOverview overview;
    overview.totalVisitors = cursor.GetAttribute("totalvisitors");
    overview.totalPages = cursor.GetAttribute("totalpages");
    overview.totalKB = cursor.GetAttribute("totalKB");
    CDayTally days;
    CHostRanking byBytes(kTopHostsShown);
    CHostRanking byPages(kTopHostsShown);
    cursor.StepInto();
    while (cursor.FindElement("visitor")) {
        ++overview.hosts;
        const std::string host = cursor.GetAttribute("host");
        byBytes.Offer(host, ReadCount(cursor.GetAttribute("bytes")));
        byPages.Offer(host, ReadCount(cursor.GetAttribute("pages")));
        if (classes)
            classes->StartVisitor(host);
        ReadVisits(cursor, overview, days, classes);
    }
    days.LayOut(overview);
    overview.topByBytes = std::move(byBytes).Take();
    overview.topByPages = std::move(byPages).Take();
    if (classes)
        overview.classes = std::move(*classes).Take();
    return overview;
}
