/*
 * Builds the visitor list as the log is read. Each visitor row stays open after OnVisitor while
 * its visits supply the first-visit date, and it is added when the next visitor starts or when
 * Take ends the reading. With a classifier, each row gets its classes at the same moment, so
 * classes stays aligned with rows.
 */
#include "analyze/VisitorLogAnalysis.h"

void CSummaryGatherer::OnTotals(std::string_view visitors, std::string_view pages,
                                std::string_view kilobytes) {
    m_summary.totalVisitors = visitors;
    m_summary.totalPages = pages;
    m_summary.totalKB = kilobytes;
}

void CSummaryGatherer::OnVisitor(std::string_view host, std::string_view visits,
                                 std::string_view pages, std::string_view bytes) {
    // Closes the previous visitor before its fields are overwritten.
    FinishVisitor();
    // The strings' room is kept from visitor to visitor.
    m_visitor.host = host;
    m_visitor.visits = visits;
    m_visitor.pages = pages;
    m_visitor.bytes = bytes;
    m_visitor.firstVisit.clear();
    m_bFirstVisitSeen = false;
    m_bVisitorOpen = true;
    if (m_classifier)
        m_classifier->StartVisitor(host);
}

void CSummaryGatherer::OnVisit(const VisitSeen& visit) {
    // Only the first visit of the first visits element gives the row its date.
    if (!m_bFirstVisitSeen && visit.inFirstVisits)
        m_visitor.firstVisit = visit.date;
    // Set after any visit, so only a visitor's very first visit can give its date.
    m_bFirstVisitSeen = true;
    if (m_classifier)
        m_classifier->AddVisit(visit.agent, visit.request);
}

void CSummaryGatherer::Restart() {
    m_summary = {};
    m_bVisitorOpen = false;
}

void CSummaryGatherer::FinishVisitor() {
    if (!m_bVisitorOpen)
        return;
    m_bVisitorOpen = false;
    m_summary.rows.Add(m_visitor);
    if (m_classifier)
        m_summary.classes.push_back(m_classifier->FinishVisitor());
}

VisitorLogSummary CSummaryGatherer::Take(const VisitorLogReading& reading) && {
    // A failed reading drops whatever rows were gathered and keeps only the outcome and the error.
    if (reading.outcome != VisitorLogOutcome::Loaded) {
        VisitorLogSummary failed;
        failed.outcome = reading.outcome;
        failed.error = reading.error;
        return failed;
    }
    // The last visitor is still open, because no later OnVisitor closed it.
    FinishVisitor();
    m_summary.outcome = VisitorLogOutcome::Loaded;
    return std::move(m_summary);
}

VisitorLogSummary AnalyzeVisitorLog(CXmlCursor& cursor, const std::string& path,
                                    CVisitorClassifier* classifier) {
    CSummaryGatherer gatherer(classifier);
    const VisitorLogReading reading =
        ReadVisitorLog(cursor, path, gatherer.ContentNeeded(), gatherer);
    return std::move(gatherer).Take(reading);
}
