#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analyze/HostRanking.h"
#include "analyze/VisitClassOverview.h"
#include "analyze/VisitDate.h"
#include "analyze/VisitorLogReading.h"
#include "xml/XmlCursor.h"

// How many hosts each of the overview's rankings keeps.
inline constexpr std::size_t kTopHostsShown = 10;

// What a visitor log says about when its visitors came and which hosts weighed most.
//
// A visit's time is its date as the log's own clock wrote it, in that date's own zone: a visit
// at 13:55 -0700 counts at 13 o'clock and on the 10th, one at 22:55 +0200 at 22 o'clock, although
// both may be the same instant. That is the hour and the day the site's owner reads in the log,
// and a log written in one zone needs nothing converted.
struct VisitorLogOverview {
    // The file's own totals, as its dataroot element writes them.
    std::string totalVisitors;
    std::string totalPages;
    std::string totalKB;
    std::uint64_t hosts = 0;  // visitor elements: the rows of the visitor list
    std::uint64_t visits = 0; // visit elements, whatever their dates
    // Visits whose date names no instant (no zone, no calendar date, a year outside 1-9999):
    // counted in visits, left out of both time series.
    std::uint64_t unreadableDates = 0;
    // Visits by the hour of the day, 0-23.
    std::array<std::uint64_t, 24> visitsPerHour{};
    // Visits by day, every day from the first to the last with a visit, days without one
    // included; firstDay numbers the first, counted from 1970-01-01 as day 0. Empty when no
    // date could be read.
    std::int64_t firstDay = 0;
    std::vector<std::uint64_t> visitsPerDay;
    // The hosts with the most bytes and the most page views, at most kTopHostsShown each,
    // largest first; equal counts stand in file order.
    std::vector<HostCount> topByBytes;
    std::vector<HostCount> topByPages;
    // Who made the visits, when they were asked for.
    std::optional<VisitClassOverview> classes;
};

struct VisitorLogOverviewResult {
    VisitorLogOverview overview;
    std::string error; // why the file could not be read, without the path; "" when it was
};

// Gathers a visitor log's overview in one pass over its visitors, as it is read; with a tally,
// also who made the visits, for which the visits' requests and agents must be read.
class COverviewGatherer : public CVisitorLogListener {
public:
    explicit COverviewGatherer(CVisitClassTally* classes = nullptr) : m_classes(classes) {}

    VisitContent ContentNeeded() const {
        return m_classes ? VisitContent::RequestAndAgent : VisitContent::DateOnly;
    }

    void OnTotals(std::string_view visitors, std::string_view pages,
                  std::string_view kilobytes) override;
    void OnVisitor(std::string_view host, std::string_view visits, std::string_view pages,
                   std::string_view bytes) override;
    void OnVisit(const VisitSeen& visit) override;
    void Restart() override;

    VisitorLogOverview Take() &&;

private:
    CVisitClassTally* m_classes;
    VisitorLogOverview m_overview;
    // Visits by day, gathered in any order and laid out day by day at the end.
    std::unordered_map<std::int64_t, std::uint64_t> m_visitsByDay;
    CHostRanking m_byBytes{kTopHostsShown};
    CHostRanking m_byPages{kTopHostsShown};
    CWallTimeReader m_wallTimes;
};

// The overview of the visitor log at path, read through cursor as ReadVisitorLog reads.
VisitorLogOverviewResult ReadVisitorLogOverview(CXmlCursor& cursor, const std::string& path,
                                                CVisitClassTally* classes = nullptr);
