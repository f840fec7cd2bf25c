// The Convert command: OnConvert on the interface thread, the conversion on a worker thread,
// and the window side of the conversion's calls.

#include <QEventLoop>
#include <QProgressBar>

#include <algorithm>
#include <limits>
#include <system_error>

#include "Resource.h"
#include "app/ConverterDlg.h"
#include "app/MessageBox.h"
#include "app/TextConversion.h"
#include "convert/ConvertError.h"
#include "convert/OutputPathCheck.h"

void CConverterDlg::OnConvert() {
    // The members take the fields' values on every press, also while a conversion runs.
    UpdateData(true);
    if (m_bBusy)
        return;
    if (m_strSourceLog.empty() || m_strOutputXml.empty()) {
        ShowMessageBox(this, QStringLiteral("Empty Input parameters!"));
        return;
    }
    // An output that cannot be written is told now, not after a long conversion; the save
    // checks again with the path as it is then.
    try {
        RefuseUnwritableOutput(m_strOutputXml);
        RefuseToOverwriteAccessLog(m_strSourceLog, m_strOutputXml);
    } catch (const CConvertError& error) {
        ShowMessageBox(this, ToQString(error.what()));
        return;
    }
    // Raised here, before the worker exists, so that a second press can never start another.
    m_bBusy = true;
    m_bStopRequested = false;
    try {
        m_worker = std::thread(&CConverterDlg::ConvertThreadProc, this, m_strSourceLog);
    } catch (const std::system_error&) {
        // No thread: nothing to tell, and the user can simply try again.
        m_bBusy = false;
    }
}

void CConverterDlg::ConvertThreadProc(std::string sourceLog) {
    m_bSaveDeclined = false;
    m_strFailure.clear();
    try {
        m_converter.ConvertLogToXml(sourceLog);
    } catch (const std::exception& error) {
        m_strFailure = ToQString(error.what());
    }
    m_converter.ReleaseDocument();
    QMetaObject::invokeMethod(this, "OnConversionEnded", Qt::QueuedConnection,
                              Q_ARG(bool, !m_strFailure.isEmpty() || m_bSaveDeclined),
                              Q_ARG(QString, m_strFailure));
}

void CConverterDlg::OnConversionEnded(bool unsaved, const QString& failure) {
    m_worker.join();
    m_bBusy = false;
    if (m_pStopWait) {
        m_pStopWait->quit();
        return;
    }
    if (unsaved && !m_bStopRequested) {
        ApplyProgressRange(100);
        ApplyProgressPos(0);
        if (!failure.isEmpty())
            ShowMessageBox(this, failure);
    }
}

void CConverterDlg::StopConversion() {
    if (!m_worker.joinable() || m_pStopWait)
        return;
    m_bStopRequested = true;
    // The worker may be waiting for this thread (the completion box is a blocking call), so
    // this thread goes on delivering its calls, which return at once now, until it has ended.
    QEventLoop wait;
    m_pStopWait = &wait;
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    m_pStopWait = nullptr;
}

void CConverterDlg::SetProgressRange(std::int64_t n) {
    QMetaObject::invokeMethod(this, "ApplyProgressRange", Qt::QueuedConnection,
                              Q_ARG(qint64, n));
}

void CConverterDlg::SetProgressPos(std::int64_t p) {
    QMetaObject::invokeMethod(this, "ApplyProgressPos", Qt::QueuedConnection, Q_ARG(qint64, p));
}

void CConverterDlg::ShowTotals(const std::string& visits, const std::string& pages,
                               const std::string& kilobytes) {
    QMetaObject::invokeMethod(this, "ApplyTotals", Qt::QueuedConnection,
                              Q_ARG(QString, ToQString(visits)), Q_ARG(QString, ToQString(pages)),
                              Q_ARG(QString, ToQString(kilobytes)));
}

void CConverterDlg::ApplyTotals(const QString& visits, const QString& pages,
                                const QString& kilobytes) {
    SetDlgItemText(IDC_TOTAL_VISITORS, visits);
    SetDlgItemText(IDC_TOTAL_PAGES, pages);
    SetDlgItemText(IDC_TOTAL_KB, kilobytes);
}

std::optional<std::string> CConverterDlg::OutputPath() {
    // A conversion stopped by closing the window writes nothing.
    if (m_bStopRequested)
        return std::nullopt;
    SetProgressRange(100);
    SetProgressPos(100);
    const std::string outputPath = OutputPathForWorker();
    if (WouldReplaceNonVisitorLog(outputPath)) {
        AskOnInterfaceThread("AskReplaceNonVisitorLog", outputPath);
        if (!m_bReplaceConfirmed) {
            m_bSaveDeclined = true;
            return std::nullopt;
        }
    }
    return outputPath;
}

void CConverterDlg::CompleteConversion(const SaveOutcome& outcome) {
    if (outcome.error) {
        // Told once the worker has ended, like any other failure.
        m_strFailure = ToQString(*outcome.error);
        return;
    }
    // Closing may have begun while saving; the interface thread must not be asked to wait then.
    if (m_bStopRequested)
        return;
    // The worker waits here until the user has closed the completion box.
    AskOnInterfaceThread("ReportConversionDone", outcome.path);
}

void CConverterDlg::AskOnInterfaceThread(const char* method, const std::string& outputPath) {
    QMetaObject::invokeMethod(this, method, Qt::BlockingQueuedConnection,
                              Q_ARG(QString, QString::fromStdString(outputPath)));
    // Qt's wait is invisible to ThreadSanitizer; this pairs with the release in the called
    // method so that it sees the argument read before this thread's stack moves on.
    m_nReportsReturned.load(std::memory_order_acquire);
}

void CConverterDlg::AskReplaceNonVisitorLog(const QString& outputPath) {
    // Closing the window answers No: nothing is written.
    m_bReplaceConfirmed =
        !m_bStopRequested &&
        AskYesNo(this, QStringLiteral("'%1' exists and is not a visitor log. Replace it?").arg(outputPath));
    m_nReportsReturned.fetch_add(1, std::memory_order_release);
}

void CConverterDlg::ReportConversionDone(const QString& outputPath) {
    if (!m_bStopRequested) {
        ShowMessageBox(this, QStringLiteral("Apache Log Converted to XML!"));
        m_strXmlLog = outputPath.toStdString();
        ApplyProgressPos(0);
        SetDlgItemText(IDC_XML_LOG, outputPath);
        if (m_bShowInBrowser)
            OnViewLog();
    }
    m_nReportsReturned.fetch_add(1, std::memory_order_release);
}

bool CConverterDlg::IsLocalTime() const {
    return m_bLocalTime;
}

bool CConverterDlg::IsStopRequested() const {
    return m_bStopRequested;
}

std::string CConverterDlg::OutputPathForWorker() const {
    const std::scoped_lock lock(m_exchangeMutex);
    return m_strOutputXml;
}

void CConverterDlg::ApplyProgressRange(qint64 n) {
    // The scale covers the whole of n, also beyond the bar's int range.
    n = std::max<qint64>(n, 0);
    m_nProgressShift = 0;
    while ((n >> m_nProgressShift) > std::numeric_limits<int>::max())
        ++m_nProgressShift;
    m_progress->setRange(0, static_cast<int>(n >> m_nProgressShift));
}

void CConverterDlg::ApplyProgressPos(qint64 p) {
    const qint64 scaled = std::max<qint64>(p, 0) >> m_nProgressShift;
    m_progress->setValue(static_cast<int>(std::min<qint64>(scaled, m_progress->maximum())));
}
