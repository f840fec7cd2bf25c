/*
 * Turns a visitor log into ReportContent in one pass. A summary gatherer and an overview gatherer
 * both listen to a single ReadVisitorLog. The title, totals, chart series and visitor rows are
 * then drawn from what they collected. The rows are sorted by visits, most first, and cut to the
 * requested count.
 */
#include "report/ReportContent.h"

#include <filesystem>

#include "analyze/VisitorSort.h"

std::string DefaultReportTitle(const std::string& path, const VisitorLogOverview& overview) {
    std::string title = std::filesystem::path(path).filename().string();
    // With no days counted, the title is just the file name.
    if (overview.visitsPerDay.empty())
        return title;
    const std::string first = DayText(overview.firstDay);
    const std::string last =
        DayText(overview.firstDay + static_cast<std::int64_t>(overview.visitsPerDay.size()) - 1);
    // One day gives that day alone; several give "first to last", the last being firstDay plus the
    // number of days less one.
    title += " \u2014 " + first;
    if (last != first)
        title += " to " + last;
    return title;
}

ReportContentResult ReadReportContent(CXmlCursor& cursor, const ReportRequest& request,
                                      CVisitClassTally* classes) {
    ReportContentResult result;
    // The rows and the overview from one reading of the file.
    CSummaryGatherer rows;
    COverviewGatherer charts(classes);
    CListenerPair both(rows, charts);
    const VisitorLogReading reading =
        ReadVisitorLog(cursor, request.visitorLog, charts.ContentNeeded(), both);
    VisitorLogSummary summary = std::move(rows).Take(reading);
    // A failed read returns only the error and leaves the content empty.
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded) {
        result.error = summary.error;
        return result;
    }
    const VisitorLogOverview overview = std::move(charts).Take();

    ReportContent& content = result.content;
    content.title =
        request.title ? *request.title : DefaultReportTitle(request.visitorLog, overview);
    content.totals = OverviewTotals(overview);
    content.series = OverviewSeriesOf(overview, CountryForm::CodeAndName);
    // Counted before the cut, so RowsNote can tell all visitors from the top few.
    content.visitorCount = summary.rows.size();
    const RowOrder order =
        SortedRowOrder(summary.rows, VisitorColumn::Visits, SortDirection::Descending,
                       request.rows ? *request.rows : kAllRows);
    content.rows.reserve(order.size());
    // Rows are copied in sorted order, and only those that survived the cut.
    for (const std::size_t row : order)
        content.rows.push_back(summary.rows[row].Copy());
    return result;
}
