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

void CConverterDlg::OnConvert() {
    // The members take the fields' values on every press, also while a conversion runs.
    UpdateData(true);
    if (m_bBusy)
        return;
    if (m_strSourceLog.empty() || m_strOutputXml.empty()) {
        ShowMessageBox(this, QStringLiteral("Empty Input parameters!"));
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
    std::optional<std::string> failure;
    try {
        m_converter.ConvertLogToXml(sourceLog);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    QMetaObject::invokeMethod(
        this, [this, failure] { OnConversionEnded(failure); }, Qt::QueuedConnection);
}

void CConverterDlg::OnConversionEnded(const std::optional<std::string>& failure) {
    m_worker.join();
    m_bBusy = false;
    if (m_pStopWait) {
        m_pStopWait->quit();
        return;
    }
    if (failure && !m_bStopRequested) {
        ApplyProgressRange(100);
        ApplyProgressPos(0);
        ShowMessageBox(this, ToQString(*failure));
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
    QMetaObject::invokeMethod(
        this, [this, n] { ApplyProgressRange(n); }, Qt::QueuedConnection);
}

void CConverterDlg::SetProgressPos(std::int64_t p) {
    QMetaObject::invokeMethod(
        this, [this, p] { ApplyProgressPos(p); }, Qt::QueuedConnection);
}

void CConverterDlg::ShowTotals(const std::string& visits, const std::string& pages,
                               const std::string& kilobytes) {
    QMetaObject::invokeMethod(
        this,
        [this, visits, pages, kilobytes] {
            SetDlgItemText(IDC_TOTAL_VISITORS, ToQString(visits));
            SetDlgItemText(IDC_TOTAL_PAGES, ToQString(pages));
            SetDlgItemText(IDC_TOTAL_KB, ToQString(kilobytes));
        },
        Qt::QueuedConnection);
}

void CConverterDlg::CompleteConversion() {
    // A conversion stopped by closing the window writes nothing.
    if (m_bStopRequested)
        return;
    SetProgressRange(100);
    SetProgressPos(100);
    const std::string outputPath = OutputPathForWorker();
    m_converter.m_xmlConvert.SaveFile(outputPath);
    // Closing may have begun while saving; the interface thread must not be asked to wait then.
    if (m_bStopRequested)
        return;
    // The worker waits here until the user has closed the completion box.
    QMetaObject::invokeMethod(this, "ReportConversionDone", Qt::BlockingQueuedConnection,
                              Q_ARG(QString, QString::fromStdString(outputPath)));
    // Qt's wait is invisible to ThreadSanitizer; this pairs with the release below so that it
    // sees the argument read before this thread's stack moves on.
    m_nReportsReturned.load(std::memory_order_acquire);
}

void CConverterDlg::ReportConversionDone(const QString& outputPath) {
    if (!m_bStopRequested) {
        ShowMessageBox(this, QStringLiteral("Apache Log Converted to XML!"));
        m_strXmlLog = outputPath.toStdString();
        ApplyProgressPos(0);
        SetDlgItemText(IDC_XML_LOG, outputPath);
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

void CConverterDlg::ApplyProgressRange(std::int64_t n) {
    // The scale covers the whole of n, also beyond the bar's int range.
    n = std::max<std::int64_t>(n, 0);
    m_nProgressShift = 0;
    while ((n >> m_nProgressShift) > std::numeric_limits<int>::max())
        ++m_nProgressShift;
    m_progress->setRange(0, static_cast<int>(n >> m_nProgressShift));
}

void CConverterDlg::ApplyProgressPos(std::int64_t p) {
    const std::int64_t scaled = std::max<std::int64_t>(p, 0) >> m_nProgressShift;
    m_progress->setValue(static_cast<int>(std::min<std::int64_t>(scaled, m_progress->maximum())));
}
