#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "agents/AgentClassifier.h"
#include "analyze/VisitorLogAnalysis.h"
#include "app/common/ConversionJob.h"
#include "app/common/ReportSaver.h"
#include "app/common/WorkerThread.h"
#include "app/options/ConversionChoices.h"
#include "convert/LogConverter.h"
#include "dialogkit/Dialog.h"
#include "dialogkit/FileChooser.h"
#include "logformat/FormatAdvice.h"
#include "xml/XmlCursor.h"

class CLinkBanner;
class CLinkLabel;
class CListNotice;
class CQuestionBox;
class CVisitorListModel;
class QMenu;
class QProgressBar;
class QTableView;

// The program's window (template 102). It owns the whole state of the program: the documents,
// the paths and options, the progress bar, the totals and the visitor list. Convert runs on a
// worker thread; everything else runs on the interface thread.
class CConverterDlg : public CDialog, public IConvertOwner {
    Q_OBJECT
public:
    explicit CConverterDlg(QWidget* pParent = nullptr);
    // A conversion still running is stopped and waited for before the members go.
    ~CConverterDlg() override;

    // Button Convert: checks the paths and starts the worker; ignored while one runs. Several
    // access logs in the source field are read, in order, as one log.
    void OnConvert();
    // Button Analize: reads the visitor log named in its field on a thread of its own, then
    // shows its totals and visitors together; meanwhile the list is empty and says
    // "Reading...", and the totals are blank. A file that cannot be read, or is no visitor log,
    // empties the list, sets the totals to "0" and is told in a box. Ignored while one runs.
    void OnAnalize();
    // Double-click, Enter or "Show Visits" on a row of the list: a window with that visitor's
    // visits, read from the visitor log the list shows. Nothing without a selected row.
    void OnShowVisits();
    // Buttons Open, Save and Browse...: the chosen path goes into the access-log, visitor-log
    // or analysis field; Open may choose several logs, which the field lists (FileNameList.h),
    // oldest first when they are one rotated set (access.log.2.gz; access.log.1; access.log).
    // Save's chooser adds ".xml" to a name without an extension. A chooser starts in the folder
    // of its field's (first) path, else in the folder chosen last. A cancelled choice changes
    // nothing.
    void OnOpen();
    void OnSave();
    void OnBrowse();
    // "Overview..." in the list's context menu: a window of charts about the visitor log the
    // list shows, read anew; nothing before a visitor log has been shown.
    void OnOverview();
    // Button View Log: opens the visitor log named in its field with the desktop's handler for
    // its type; "XML Log Path Invalid" when the field is empty.
    void OnViewLog();
    // Button Download Now!: opens the advertised product's page.
    void OnDownloadNow();
    // The Options window; its choices, when taken with OK, are remembered and apply to the
    // conversions started from then on.
    void OnOptions();
    // Ids 16 to 31 open the About box, 32 to 47 the Options window; the others are the system's.
    void OnSysCommand(unsigned nID) override;

    // Ends the dialog; a running analysis is waited for. While a conversion runs the user is
    // asked first whether to stop it and keep the window (which then says so), stop it and
    // quit, or let it continue; a stopped conversion writes nothing. The question is withdrawn
    // when the conversion comes to its end while it is open. Once the conversion is at its save
    // it cannot be stopped, and closing is ignored: its end is shown next.
    void done(int result) override;
    bool IsAnalyzing() const { return m_analysis.IsRunning(); }
    // Whether a conversion runs, from the press of Convert until its worker has ended.
    bool IsConverting() const { return m_bBusy; }

    // The conversion's window side. Called on the worker thread; the window work is handed
    // to the interface thread.
    void SetProgressRange(std::int64_t n) override;
    void SetProgressPos(std::int64_t p) override;
    void ShowTotals(const std::string& visits, const std::string& pages,
                    const std::string& kilobytes) override;
    // The output field as it stands now; asks first when that file is not a visitor log.
    std::optional<std::string> OutputPath() override;
    // Tells the user that the visitor log was saved, or (once the worker has ended) why not.
    void CompleteConversion(const SaveOutcome& outcome) override;
    bool IsLocalTime() const override;
    bool IsStopRequested() const override;
    // Keeps the first ones for the format advice.
    void ListSkippedLine(std::size_t log, std::int64_t lineNumber, SkipReason reason,
                         std::string_view line, std::string_view detail) override;

    // The converter owns m_xmlConvert, the document a conversion builds; only the worker
    // thread touches it while a conversion runs.
    CLogConverter m_converter;
    CXmlCursor m_xmlAnalyze;
    // Raised by OnConvert before the worker starts, lowered once the worker has ended.
    std::atomic<bool> m_bBusy{false};
    QTableView* m_listVisitors = nullptr;
    CLinkBanner* m_banner = nullptr;
    CLinkLabel* m_linkDescription = nullptr;
    CLinkLabel* m_linkProduct = nullptr;
    QProgressBar* m_progress = nullptr;
    // The bound values, written by UpdateData(true) under m_exchangeMutex.
    std::string m_strSourceLog;
    std::string m_strOutputXml;
    std::atomic<bool> m_bLocalTime{false}; // read by the worker for every line
    std::string m_strXmlLog;
    bool m_bShowInBrowser = false;
    // The Options window's choices. Interface thread: each conversion takes a copy as it starts.
    ConversionChoices m_conversionChoices;
    QIcon m_hIcon;
    // The conversion's thread; a test may hold it at a checkpoint. The destructor stops it
    // before any member goes.
    CConversionJob m_job;
    // Analize's thread; only it touches m_xmlAnalyze while it runs.
    CWorkerThread m_analysis;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    QWidget* CreateControl(const ControlTemplate& item, QWidget* parent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // visitorLog: the output as Convert was pressed, which an update goes on from.
    void ConvertThreadProc(const std::vector<std::string>& sourceLogs, ConvertOptions options,
                           const ConversionChoices& choices, const std::string& visitorLog);
    // Interface-thread halves of the worker's calls. They are invoked by name with plain
    // values: Qt then makes the queued copies itself, and no object the worker built is read
    // on this thread behind a lock ThreadSanitizer cannot see.
    Q_INVOKABLE void ApplyProgressRange(qint64 n);
    Q_INVOKABLE void ApplyProgressPos(qint64 p);
    Q_INVOKABLE void ApplyTotals(const QString& visits, const QString& pages,
                                 const QString& kilobytes);
    Q_INVOKABLE void ApplySkippedLines(qint64 count, const QString& details);
    Q_INVOKABLE void ApplyLogOrderWarnings(const QString& warnings);
    Q_INVOKABLE void ApplyReadingNotes(const QString& notes);
    // Blocking calls from the worker; they return at once while the window closes. The save
    // begins only once BeginSave, or AskReplaceNonVisitorLog for a file that is no visitor log,
    // has let it in m_bSaveConfirmed: on this thread, where a stop is asked for, so that the two
    // come in one order and no stop is agreed to for a conversion already saving.
    Q_INVOKABLE void BeginSave(const QString& outputPath);
    Q_INVOKABLE void AskReplaceNonVisitorLog(const QString& outputPath);
    Q_INVOKABLE void ReportConversionDone(const QString& outputPath);
    // The conversion has come to its save: it can no longer be stopped, and the question to
    // stop it goes, as its answer would no longer be true.
    void EnterCompletion();
    // Once the worker has ended: busy goes down, and a failure or a kept file empties the bar.
    void OnConversionEnded();
    enum class StopAnswer { StopConversion, StopAndQuit, Continue };
    // The question done asks while a conversion runs; a stop is asked for as it is answered.
    // Continue also when the question was withdrawn.
    StopAnswer AskToStopConversion();
    void WithdrawStopQuestion();
    void ShowConversionStopped();
    // The wait cursor and the percentage over the bar and the title's " — converting" while a
    // conversion runs.
    void ShowConverting(bool bConverting);
    // Once Analize's thread has ended: its totals and rows, or the warning.
    void ShowAnalysis(const std::string& path);
    // The list menu's entries of this window: Show Visits, Overview....
    void AddVisitorEntries(QMenu& menu);
    void SetTotals(const QString& visits, const QString& pages, const QString& kilobytes);
    // The busy cursor, and "Reading..." over the emptied list, while Analize reads.
    void ShowAnalyzing(bool bAnalyzing);
    void ClearPendingResults();
    // The window's tooltip names the choices a Convert would use.
    void ShowConversionChoices();
    // Enter runs Analize while the focus is in the analysis group, Convert elsewhere.
    void UpdateDefaultButton(QWidget* pFocus);
    std::string OutputPathForWorker() const;
    // The procedure the three file choosers share; strMember is the path the choice goes to.
    void ChoosePath(std::string& strMember, FileDialogMode mode, const QString& filter,
                    const QString& defaultSuffix);

    CVisitorListModel* m_pVisitorModel = nullptr;
    CReportSaver* m_pReportSaver = new CReportSaver(this);
    CListNotice* m_pListNotice = nullptr;
    QMetaObject::Connection m_focusWatch; // the default button follows the focus
    mutable std::mutex m_exchangeMutex;
    // Written by the worker, read once it has been joined: the user kept a file that is no
    // visitor log; why the conversion failed.
    bool m_bSaveDeclined = false;
    QString m_strFailure;
    // The conversion's totals, shown only once its visitor log has been saved, and what the
    // completion box says of the lines it skipped. Interface thread.
    QStringList m_pendingTotals;
    qint64 m_nPendingSkipped = 0;
    QString m_strPendingSkippedDetails;
    QString m_strPendingOrderWarnings;
    QString m_strPendingReadingNotes;
    // The Options window's choices as the conversion running, or run last, took them: the
    // completion box names those that are not the defaults. Interface thread.
    ConversionChoices m_convertingChoices;
    // The worker's own while it converts: the format it detected, and the skipped lines that tell
    // whether the lines look like another format than the default one, which alone is advised.
    std::optional<DetectedFormat> m_detectedFormat;
    std::optional<CFormatAdvice> m_formatAdvice;
    bool m_bUpdating = false;
    // Written by Analize's thread, read once it has been joined.
    VisitorLogSummary m_analysisResult;
    std::vector<RobotVerdict> m_analysisVerdicts;
    // Made by the first Analize's thread and kept for the next, whose agents it mostly knows
    // already; the interface thread reads its warning only once that thread has been joined.
    std::unique_ptr<CAgentClassifier> m_pAnalyzeAgents;
    bool m_bAgentWarningShown = false;
    // The visitor log the list shows; "" while it shows none.
    std::string m_strListedLog;
    std::atomic<bool> m_bSaveConfirmed{false};
    // From BeginSave or AskReplaceNonVisitorLog until the worker has ended: the conversion can
    // no longer be stopped. Interface thread.
    bool m_bCompleting = false;
    // The question to stop the conversion, while it is open.
    CQuestionBox* m_pStopQuestion = nullptr;
    int m_nProgressShift = 0; // progress values are shifted right to fit the bar's int range
};
