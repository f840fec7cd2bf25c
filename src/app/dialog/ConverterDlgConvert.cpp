// The Convert command: OnConvert on the interface thread, the conversion on a worker thread,
// and the window side of the conversion's calls.

#include <QProgressBar>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "Resource.h"
#include "app/common/FileNameList.h"
#include "app/common/WindowMessages.h"
#include "app/dialog/ConverterDlg.h"
#include "app/dialog/LogOrderText.h"
#include "app/dialog/ReadingNotesText.h"
#include "app/dialog/SkippedLinesText.h"
#include "app/options/ConversionSetup.h"
#include "convert/ConvertError.h"
#include "convert/LogFormatDetection.h"
#include "convert/OutputPathCheck.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"

void CConverterDlg::OnConvert() {
    // The members take the fields' values on every press, also while a conversion runs.
    UpdateData(true);
    if (m_bBusy)
        return;
    std::vector<std::string> sourceLogs = SplitFileNames(m_strSourceLog);
    if (sourceLogs.empty() || m_strOutputXml.empty()) {
        ShowMessageBox(this, QStringLiteral("Empty Input parameters!"));
        return;
    }
    // An output that cannot be written is told now, not after a long conversion; the save
    // checks again with the path as it is then.
    try {
        RefuseUnusableOutput(sourceLogs, m_strOutputXml);
    } catch (const CConvertError& error) {
        std::vector<std::string> paths{m_strOutputXml};
        paths.insert(paths.end(), sourceLogs.begin(), sourceLogs.end());
        ShowMessageBox(this, WindowSentence(error.what(), paths));
        return;
    }
    // A settings file edited by hand may hold choices that the Options window would refuse.
    auto setup = ToConvertOptions(m_conversionChoices);
    if (const ChoiceProblem* problem = std::get_if<ChoiceProblem>(&setup)) {
        ShowMessageBox(this, problem->sentence);
        return;
    }
    // Raised here, before the worker exists, so that a second press can never start another.
    m_bBusy = true;
    ClearPendingResults();
    m_convertingChoices = m_conversionChoices;
    // The worker gets its own copies: the fields and the options may change while it runs.
    auto work = [this, sourceLogs = std::move(sourceLogs),
                 options = std::move(std::get<ConvertOptions>(setup)),
                 choices = m_conversionChoices, visitorLog = m_strOutputXml]() mutable {
        ConvertThreadProc(sourceLogs, std::move(options), choices, visitorLog);
    };
    // No thread: nothing to tell, and the user can simply try again.
    if (!m_job.Start(std::move(work), [this] { OnConversionEnded(); })) {
        m_bBusy = false;
        return;
    }
    ShowConverting(true);
}

void CConverterDlg::ConvertThreadProc(const std::vector<std::string>& sourceLogs,
                                      ConvertOptions options, const ConversionChoices& choices,
                                      const std::string& visitorLog) {
    m_bSaveDeclined = false;
    m_strFailure.clear();
    m_detectedFormat.reset();
    m_formatAdvice.reset();
    try {
        if (choices.logFormat == LogFormatChoice::Detect) {
            m_detectedFormat =
                DetectFormatOfLog(sourceLogs.front(), "choose its format in Options");
            UseDetectedFormat(options, *m_detectedFormat, choices);
        } else if (choices.logFormat == LogFormatChoice::Combined) {
            m_formatAdvice.emplace();
        }
        m_bUpdating = choices.bUpdate;
        if (choices.bUpdate)
            m_converter.UpdateVisitorLog(sourceLogs, options, visitorLog);
        else
            m_converter.ConvertLogToXml(sourceLogs, options);
    } catch (const std::exception& error) {
        std::vector<std::string> paths = sourceLogs;
        paths.push_back(visitorLog);
        m_strFailure = WindowSentence(error.what(), paths);
    }
    m_converter.ReleaseDocument();
}

void CConverterDlg::OnConversionEnded() {
    // Asked too late: the ending below is the answer.
    WithdrawStopQuestion();
    m_bBusy = false;
    m_bCompleting = false;
    ShowConverting(false);
    // Results not yet shown belong to a visitor log that was never written.
    ClearPendingResults();
    if (m_job.IsStopRequested())
        return;
    if (!m_strFailure.isEmpty() || m_bSaveDeclined) {
        ApplyProgressRange(100);
        ApplyProgressPos(0);
        if (!m_strFailure.isEmpty())
            ShowMessageBox(this, m_strFailure);
    }
}

void CConverterDlg::SetProgressRange(std::int64_t n) {
    QMetaObject::invokeMethod(this, "ApplyProgressRange", Qt::QueuedConnection, Q_ARG(qint64, n));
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
    // Held until the save has succeeded: a failed save keeps the totals of the last file shown.
    m_pendingTotals = {visits, pages, kilobytes};
}

void CConverterDlg::ApplySkippedLines(qint64 count, const QString& details) {
    m_nPendingSkipped = count;
    m_strPendingSkippedDetails = details;
}

void CConverterDlg::ApplyLogOrderWarnings(const QString& warnings) {
    m_strPendingOrderWarnings = warnings;
}

void CConverterDlg::ApplyReadingNotes(const QString& notes) {
    m_strPendingReadingNotes = notes;
}

void CConverterDlg::ClearPendingResults() {
    m_pendingTotals.clear();
    m_nPendingSkipped = 0;
    m_strPendingSkippedDetails.clear();
    m_strPendingOrderWarnings.clear();
    m_strPendingReadingNotes.clear();
}

std::optional<std::string> CConverterDlg::OutputPath() {
    // A conversion stopped by closing the window writes nothing.
    if (m_job.CheckIn(CConversionJob::Checkpoint::Completing))
        return std::nullopt;
    SetProgressRange(100);
    SetProgressPos(100);
    const std::string outputPath = OutputPathForWorker();
    m_job.CallAndWait(
        this, WouldReplaceNonVisitorLog(outputPath) ? "AskReplaceNonVisitorLog" : "BeginSave",
        ToQString(outputPath));
    if (!m_bSaveConfirmed) {
        m_bSaveDeclined = true;
        return std::nullopt;
    }
    return outputPath;
}

void CConverterDlg::CompleteConversion(const SaveOutcome& outcome) {
    if (outcome.error) {
        // Told once the worker has ended, like any other failure.
        m_strFailure = WindowSentence(*outcome.error, {outcome.path});
        return;
    }
    // Closing may have begun while saving; the interface thread must not be asked to wait then.
    if (m_job.IsStopRequested())
        return;
    // Queued ahead of the blocking call below, so they have arrived when the box is built.
    const CSkippedLineTally& skipped = m_converter.SkippedLines();
    QMetaObject::invokeMethod(this, "ApplySkippedLines", Qt::QueuedConnection,
                              Q_ARG(qint64, skipped.Total()),
                              Q_ARG(QString, SkippedLinesDetails(skipped, m_converter.LogPaths())));
    QMetaObject::invokeMethod(
        this, "ApplyLogOrderWarnings", Qt::QueuedConnection,
        Q_ARG(QString, LogOrderWarnings(m_converter.OverlappingLogs(), m_converter.LogPaths())));
    QString readingNotes = ReadingNotes(
        m_detectedFormat, m_converter.Selection(),
        m_formatAdvice ? m_formatAdvice->LikelyFormat(m_converter.LinesRead()) : std::nullopt);
    if (m_bUpdating)
        readingNotes.prepend(UpdateSentence(m_converter.LastUpdateStart(), m_converter.LinesRead(),
                                            m_converter.LogPaths()) +
                             (readingNotes.isEmpty() ? QString() : QStringLiteral("\n")));
    QMetaObject::invokeMethod(this, "ApplyReadingNotes", Qt::QueuedConnection,
                              Q_ARG(QString, readingNotes));
    // The worker waits here until the user has closed the completion box.
    m_job.CallAndWait(this, "ReportConversionDone", ToQString(outcome.path));
}

void CConverterDlg::BeginSave(const QString& /*outputPath*/) {
    m_job.CallArrived();
    EnterCompletion();
    m_bSaveConfirmed = !m_job.IsStopRequested();
    m_job.CallReturned();
}

void CConverterDlg::AskReplaceNonVisitorLog(const QString& outputPath) {
    m_job.CallArrived();
    EnterCompletion();
    // Closing the window answers No: nothing is written.
    m_bSaveConfirmed =
        !m_job.IsStopRequested() &&
        AskYesNo(this, QStringLiteral("\u201C%1\u201D exists and is not a visitor log. Replace it?")
                           .arg(outputPath));
    m_job.CallReturned();
}

void CConverterDlg::EnterCompletion() {
    m_bCompleting = true;
    WithdrawStopQuestion();
}

void CConverterDlg::ReportConversionDone(const QString& outputPath) {
    m_job.CallArrived();
    if (!m_job.IsStopRequested()) {
        if (m_pendingTotals.size() == 3)
            SetTotals(m_pendingTotals[0], m_pendingTotals[1], m_pendingTotals[2]);
        // Below the title: logs out of order, skipped lines, then the choices that make totals
        // differ from a conversion with the defaults, each only when there is something to say.
        QStringList notes{
            m_strPendingOrderWarnings,
            m_nPendingSkipped > 0 ? SkippedLinesSentence(m_nPendingSkipped) : QString(),
            AppliedChoicesSentence(m_convertingChoices, m_bLocalTime), m_strPendingReadingNotes};
        notes.removeAll(QString());
        const QString skippedDetails = m_strPendingSkippedDetails;
        ClearPendingResults();
        ShowMessageBox(this, QStringLiteral("Apache Log Converted to XML!"),
                       notes.join(QLatin1Char('\n')), skippedDetails);
        m_strXmlLog = outputPath.toStdString();
        ApplyProgressPos(0);
        SetDlgItemText(IDC_XML_LOG, outputPath);
        if (m_bShowInBrowser)
            OnViewLog();
    }
    m_job.CallReturned();
}

bool CConverterDlg::IsLocalTime() const {
    return m_bLocalTime;
}

bool CConverterDlg::IsStopRequested() const {
    return m_job.CheckIn(CConversionJob::Checkpoint::Reading);
}

void CConverterDlg::ListSkippedLine(std::size_t log, std::int64_t lineNumber, SkipReason /*reason*/,
                                    std::string_view line, std::string_view /*detail*/) {
    if (m_formatAdvice)
        m_formatAdvice->AddSkippedLine(log, lineNumber, line);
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
