/*
 * Runs Save Report: the interface thread picks the target, a CWorkerThread reads the visitor log
 * and writes the HTML with its own classifiers, and OnSaved, run once that thread is joined, shows
 * the failure or offers to open the file. m_strTarget and m_failure are set before the start and
 * read only after the join.
 */
#include "app/common/ReportSaver.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "app/common/ClassSources.h"
#include "app/common/ProposedFileName.h"
#include "app/common/WindowMessages.h"
#include "dialogkit/FileChooser.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"
#include "report/HtmlReport.h"

CReportSaver::CReportSaver(QWidget* pOwner) : QObject(pOwner), m_pOwner(pOwner) {}

void CReportSaver::SaveReportOf(const std::string& visitorLog) {
    // An empty log name has nothing to report on, and a request during a running save is dropped.
    if (IsSaving() || visitorLog.empty())
        return;
    const QString log = ToQString(visitorLog);
    // A system file dialog may move the process's current directory; relative paths in the
    // windows must keep meaning what they meant.
    const QString savedDirectory = QDir::currentPath();
    const std::optional<QString> chosen =
        ChooseFile(m_pOwner, {FileDialogMode::Save, QStringLiteral("HTML Files (*.html)"),
                              QStringLiteral("html"), QFileInfo(log).absolutePath(),
                              ProposedFileName(log, {}, QStringLiteral("html"))});
    QDir::setCurrent(savedDirectory);
    if (!chosen)
        return;
    // Kept for OnSaved's message; the worker gets its own copy in the capture.
    m_strTarget = chosen->toStdString();
    // Cleared so that a failure from an earlier save is not shown again.
    m_failure.reset();
    const bool started = m_worker.Start(
        [this, visitorLog, target = m_strTarget, countryDatabase = WindowCountryDatabaseFile()] {
            try {
                // The windows tell who made the visits anyway; made here, as the windows make
                // theirs on their reading threads.
                ClassSources sources(countryDatabase);
                CVisitClassTally classes(sources.agents, sources.countries);
                CXmlCursor cursor;
                const ReportContentResult read = ReadReportContent(cursor, {visitorLog}, &classes);
                // Nothing is written when the log cannot be read.
                m_failure = read.error.empty()
                                ? SaveHtmlReport(target, read.content)
                                : "cannot load visitor log '" + visitorLog + "': " + read.error;
            } catch (const std::exception& error) {
                // No document could be made, or no memory for its parts.
                m_failure = "cannot write report '" + target + "': " + error.what();
            }
        },
        [this] { OnSaved(); });
    // The busy cursor is set only when a thread started, since only then does OnSaved run to
    // restore it.
    if (started)
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

void CReportSaver::OnSaved() {
    QApplication::restoreOverrideCursor();
    if (m_failure) {
        // E.g. "cannot write report '/tmp/r.html': R" becomes "Cannot write the report
        // “/tmp/r.html”: R."
        ShowMessageBox(m_pOwner, WindowSentence(*m_failure, {m_strTarget}));
        return;
    }
    const QString target = ToQString(m_strTarget);
    if (AskYesNo(m_pOwner,
                 QStringLiteral("The report \u201C%1\u201D was saved. Open it in the browser?")
                     .arg(target)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}
