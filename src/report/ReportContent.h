#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyze/OverviewSeries.h"
#include "analyze/VisitorLogAnalysis.h"
#include "xml/XmlCursor.h"

// How many visitors a report lists unless asked otherwise: enough for the hosts that matter,
// few enough that the page opens at once on a phone.
inline constexpr std::size_t kDefaultReportRows = 1000;

// What a report of a visitor log shows, read from the file once.
struct ReportContent {
    std::string title;
    std::vector<OverviewTotal> totals;
    std::vector<OverviewSeries> series; // with who made the visits, when that was asked for
    // The visitors with the most visits, most first, equal ones in file order.
    std::vector<VisitorRow> rows;
    std::uint64_t visitorCount = 0; // of the whole file, listed or not
};

struct ReportContentResult {
    ReportContent content;
    std::string error; // why the file could not be read, without the path; "" when it was
};

struct ReportRequest {
    std::string visitorLog;
    std::optional<std::string> title;                     // nothing for DefaultReportTitle
    std::optional<std::size_t> rows = kDefaultReportRows; // nothing for every visitor
};

// Loads the visitor log of request into cursor and gathers the report's content; with a tally,
// who made the visits too, which takes the visits' requests and agents read.
ReportContentResult ReadReportContent(CXmlCursor& cursor, const ReportRequest& request,
                                      CVisitClassTally* classes = nullptr);

// The visitor log's file name and the span of its visits' days: "visitors.xml — 2024-03-01 to
// 2024-03-31", one day once, the name alone when no date could be read.
std::string DefaultReportTitle(const std::string& path, const VisitorLogOverview& overview);
