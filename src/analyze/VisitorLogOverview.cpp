/*
 * Gathers a visitor log's overview in one reading. OnVisitor counts hosts and feeds the byte and
 * page rankings. OnVisit counts visits by wall-clock hour and day and passes them to the optional
 * class tally. Take lays the days out as one series, and Restart returns every part to its start
 * for a fresh reading.
 */
#include "analyze/VisitorLogOverview.h"

#include <algorithm>

#include "text/ScanText.h"

namespace {

// A count as a visitor's attribute holds it, read by the C library's atoi rule; a negative
// one counts as none.
std::uint64_t ReadCount(std::string_view text) {
    // A count of "-3" thus reads as 0.
    return static_cast<std::uint64_t>(std::max<std::int64_t>(scan::AsciiToInteger(text), 0));
}

} // namespace

void COverviewGatherer::OnTotals(std::string_view visitors, std::string_view pages,
                                 std::string_view kilobytes) {
    m_overview.totalVisitors = visitors;
    m_overview.totalPages = pages;
    m_overview.totalKB = kilobytes;
}

void COverviewGatherer::OnVisitor(std::string_view host, std::string_view, std::string_view pages,
                                  std::string_view bytes) {
    ++m_overview.hosts;
    m_byBytes.Offer(host, ReadCount(bytes));
    m_byPages.Offer(host, ReadCount(pages));
    if (m_classes)
        m_classes->StartVisitor(std::string(host));
}

void COverviewGatherer::OnVisit(const VisitSeen& visit) {
    ++m_overview.visits;
    if (m_classes)
        m_classes->AddVisit(visit.agent, visit.request);
    const auto time = m_wallTimes.Read(visit.date);
    // A visit with an unreadable date is still counted in visits and by the tally; it is only left
    // out of the hour and day series.
    if (!time) {
        ++m_overview.unreadableDates;
        return;
    }
    ++m_overview.visitsPerHour[static_cast<std::size_t>(time->hour)];
    ++m_visitsByDay[time->day];
}

void COverviewGatherer::Restart() {
    m_overview = {};
    m_visitsByDay.clear();
    // Rebuilt rather than cleared, with the same size limit as the members' initializers.
    m_byBytes = CHostRanking(kTopHostsShown);
    m_byPages = CHostRanking(kTopHostsShown);
    if (m_classes)
        m_classes->Restart();
}

VisitorLogOverview COverviewGatherer::Take() && {
    if (!m_visitsByDay.empty()) {
        // The map is unordered, so the first and last days are found by comparing keys.
        const auto [first, last] =
            std::minmax_element(m_visitsByDay.begin(), m_visitsByDay.end(),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
        m_overview.firstDay = first->first;
        // Days 19000 and 19002 give firstDay 19000 and three entries, the middle one 0. The date
        // reader keeps years to 1-9999, which bounds this size.
        m_overview.visitsPerDay.assign(static_cast<std::size_t>(last->first - first->first + 1), 0);
        for (const auto& [day, visits] : m_visitsByDay)
            m_overview.visitsPerDay[static_cast<std::size_t>(day - m_overview.firstDay)] = visits;
    }
    m_overview.topByBytes = std::move(m_byBytes).Take();
    m_overview.topByPages = std::move(m_byPages).Take();
    if (m_classes)
        m_overview.classes = std::move(*m_classes).Take();
    return std::move(m_overview);
}

VisitorLogOverviewResult ReadVisitorLogOverview(CXmlCursor& cursor, const std::string& path,
                                                CVisitClassTally* classes) {
    VisitorLogOverviewResult result;
    COverviewGatherer gatherer(classes);
    const VisitorLogReading reading =
        ReadVisitorLog(cursor, path, gatherer.ContentNeeded(), gatherer);
    if (reading.outcome != VisitorLogOutcome::Loaded) {
        result.error = reading.error;
        return result;
    }
    result.overview = std::move(gatherer).Take();
    return result;
}
