// The Analize command: the totals and visitors of a visitor log, read on a thread of its own so
// that a large file does not freeze the window.

#include <utility>

#include "Resource.h"
#include "app/common/WindowMessages.h"
#include "app/dialog/ConverterDlg.h"
#include "app/dialog/ListNotice.h"
#include "app/list/VisitorListModel.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"

void CConverterDlg::OnAnalize() {
    // The file named in the field now, not the one chosen earlier.
    UpdateData(true);
    if (m_analysis.IsRunning())
        return;
    m_pVisitorModel->DeleteAllItems();
    m_strListedLog.clear();
    // The last file's figures would pass for this one's until it has been read.
    SetTotals({}, {}, {});
    const std::string path = m_strXmlLog;
    ShowAnalyzing(true);
    const bool started = m_analysis.Start(
        [this, path] {
            try {
                m_analysisResult = AnalyzeVisitorLog(m_xmlAnalyze, path);
            } catch (const std::exception& error) {
                // No document could be made.
                m_analysisResult = {};
                m_analysisResult.error = error.what();
            }
        },
        [this, path] { ShowAnalysis(path); });
    if (!started)
        ShowAnalyzing(false);
}

void CConverterDlg::ShowAnalyzing(bool bAnalyzing) {
    if (bAnalyzing)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    m_pListNotice->setText(QStringLiteral("Reading..."));
    m_pListNotice->setVisible(bAnalyzing);
}

void CConverterDlg::ShowAnalysis(const std::string& path) {
    ShowAnalyzing(false);
    // The rows are copied out; the document would otherwise stay as large as the file.
    m_xmlAnalyze.InitDocument();
    VisitorLogSummary summary = std::exchange(m_analysisResult, {});
    if (m_analysis.IsStopRequested())
        return;
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded) {
        // Totals beside an empty list would describe a file that is not shown.
        SetTotals(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
        ShowMessageBox(this, CannotLoadVisitorLogSentence(path, summary.error));
        return;
    }
    SetTotals(ToQString(summary.totalVisitors), ToQString(summary.totalPages),
              ToQString(summary.totalKB));
    m_pVisitorModel->SetRows(std::move(summary.rows));
    m_strListedLog = path;
}
