#pragma once

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analyze/VisitorClasses.h"
#include "analyze/VisitorLogReading.h"
#include "analyze/VisitorRows.h"
#include "xml/XmlCursor.h"

struct VisitorLogSummary {
    using Outcome = VisitorLogOutcome;
    Outcome outcome = Outcome::LoadFailed;
    std::string error; // why it was not Loaded, without the path
    std::string totalVisitors;
    std::string totalPages;
    std::string totalKB;
    CVisitorRows rows; // in file order
    // One for each row, when the visitors' classes were asked for; else empty.
    std::vector<VisitorClasses> classes;
};

// Column headings of the visitor list, in column order.
inline constexpr const char* kVisitorColumnHeadings[] = {"IP address", "Visits", "Page Views",
                                                         "Bytes transfered", "First Visit"};
inline constexpr std::size_t kVisitorColumnCount = std::size(kVisitorColumnHeadings);

// The texts of row under kVisitorColumnHeadings, column by column, so that every view of the
// list puts each value under the same heading.
inline std::array<std::string_view, kVisitorColumnCount> VisitorCells(const VisitorRowView& row) {
    return {row.host, row.visits, row.pages, row.bytes, row.firstVisit};
}
inline std::array<std::string_view, kVisitorColumnCount> VisitorCells(const VisitorRow& row) {
    return {row.host, row.visits, row.pages, row.bytes, row.firstVisit};
}

// Gathers the summary as a visitor log is read; with a classifier, also the classes of each
// visitor, for which the visits' requests and agents must be read.
class CSummaryGatherer : public CVisitorLogListener {
public:
    explicit CSummaryGatherer(CVisitorClassifier* classifier = nullptr)
        : m_classifier(classifier) {}

    VisitContent ContentNeeded() const {
        return m_classifier ? VisitContent::RequestAndAgent : VisitContent::DateOnly;
    }

    void OnTotals(std::string_view visitors, std::string_view pages,
                  std::string_view kilobytes) override;
    void OnVisitor(std::string_view host, std::string_view visits, std::string_view pages,
                   std::string_view bytes) override;
    void OnVisit(const VisitSeen& visit) override;
    void Restart() override;

    // The summary of a reading that ended as reading tells.
    VisitorLogSummary Take(const VisitorLogReading& reading) &&;

private:
    // Adds the visitor read so far, once its first visit is known.
    void FinishVisitor();

    VisitorLogSummary m_summary;
    CVisitorClassifier* m_classifier;
    VisitorRow m_visitor;
    bool m_bVisitorOpen = false;
    bool m_bFirstVisitSeen = false;
};

// The totals of the visitor log at path and one row per visitor element, read through cursor as
// ReadVisitorLog reads. With a classifier, also the classes of each visitor, for which the
// visits' requests and agents are read as well.
VisitorLogSummary AnalyzeVisitorLog(CXmlCursor& cursor, const std::string& path,
                                    CVisitorClassifier* classifier = nullptr);
