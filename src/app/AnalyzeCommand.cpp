// The Analize command: the totals and visitors of a visitor log, on the interface thread.

#include "Resource.h"
#include "analyze/VisitorLogAnalysis.h"
#include "app/ConverterDlg.h"
#include "app/VisitorListModel.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"

void CConverterDlg::OnAnalize() {
    m_pVisitorModel->DeleteAllItems();
    VisitorLogSummary summary;
    try {
        summary = AnalyzeVisitorLog(m_xmlAnalyze, m_strXmlLog);
    } catch (const std::exception& error) {
        // The cursor failed (no document could be made): the list stays empty.
        ShowMessageBox(this, ToQString(error.what()));
        return;
    }
    // A file that cannot be loaded, or has no dataroot, ends the command without a word.
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        return;
    SetDlgItemText(IDC_TOTAL_VISITORS, ToQString(summary.totalVisitors));
    SetDlgItemText(IDC_TOTAL_PAGES, ToQString(summary.totalPages));
    SetDlgItemText(IDC_TOTAL_KB, ToQString(summary.totalKB));
    m_pVisitorModel->SetRows(std::move(summary.rows));
}
