#include "analyze/VisitorLogAnalysis.h"

#include "analyze/NotVisitorLogReason.h"

namespace {

// dataroot, visitor, visits, visit: the analysis reads nothing below a visit's attributes, and
// the elements inside the visits are most of a visitor log.
constexpr std::size_t kDeepestLevelRead = 4;
// The requests and agents of the visits as well, with their text.
constexpr std::size_t kDeepestLevelClassified = 6;

} // namespace

VisitorLogSummary AnalyzeVisitorLog(CXmlCursor& cursor, const std::string& path,
                                    CVisitorClassifier* classifier) {
    VisitorLogSummary summary;
    if (!cursor.LoadFileOutline(path, classifier ? kDeepestLevelClassified : kDeepestLevelRead)) {
        summary.outcome = VisitorLogSummary::Outcome::LoadFailed;
        summary.error = cursor.GetParseError();
        return summary;
    }
    cursor.Rewind();
    if (!cursor.FindElement("dataroot")) {
        summary.outcome = VisitorLogSummary::Outcome::NoDataroot;
        summary.error = NotVisitorLogReason(cursor);
        return summary;
    }
    summary.outcome = VisitorLogSummary::Outcome::Loaded;
    summary.totalVisitors = cursor.GetAttribute("totalvisitors");
    summary.totalPages = cursor.GetAttribute("totalpages");
    summary.totalKB = cursor.GetAttribute("totalKB");

    cursor.StepInto();
    while (cursor.FindElement("visitor")) {
        VisitorRow& row = summary.rows.emplace_back();
        row.host = cursor.GetAttribute("host");
        row.visits = cursor.GetAttribute("visits");
        row.pages = cursor.GetAttribute("pages");
        row.bytes = cursor.GetAttribute("bytes");
        if (classifier)
            summary.classes.push_back(classifier->Classify(cursor));
        cursor.StepInto();
        if (cursor.FindElement("visits")) {
            cursor.StepInto();
            // Only the first visit of the first visits element is looked at.
            if (cursor.FindElement("visit"))
                row.firstVisit = cursor.GetAttribute("date");
            cursor.StepOut();
        }
        cursor.StepOut();
    }
    return summary;
}
