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
                // The list hides robots by each visitor's verdict; countries it does not show.
                if (!m_pAnalyzeAgents)
                    m_pAnalyzeAgents =
                        std::make_unique<CAgentClassifier>(DefaultAgentDataSetPath());
                const CountryDatabase noCountries;
                CVisitorClassifier classifier(*m_pAnalyzeAgents, noCountries);
                m_analysisResult = AnalyzeVisitorLog(m_xmlAnalyze, path, &classifier);
                // The classes' names die with the classifier; the verdicts are all the list
                // keeps.
                m_analysisVerdicts.clear();
                for (const VisitorClasses& classes : m_analysisResult.classes)
                    m_analysisVerdicts.push_back(classes.robot);
                m_analysisResult.classes.clear();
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
    std::vector<RobotVerdict> verdicts = std::exchange(m_analysisVerdicts, {});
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
    m_pVisitorModel->SetRows(std::move(summary.rows),
                             m_pAnalyzeAgents && m_pAnalyzeAgents->Warning()
                                 ? std::vector<RobotVerdict>()
                                 : std::move(verdicts));
    m_strListedLog = path;
    // Once: the list works on without robots told apart, and the user has been told why.
    if (m_pAnalyzeAgents && m_pAnalyzeAgents->Warning() && !m_bAgentWarningShown) {
        m_bAgentWarningShown = true;
        ShowMessageBox(this, QStringLiteral("Robots cannot be told apart, and Hide Robots stays "
                                            "off: %1.")
                                 .arg(ToQString(*m_pAnalyzeAgents->Warning())));
    }
}
