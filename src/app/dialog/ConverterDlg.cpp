/*
 * Runs the converter's main dialog: it builds the controls from its template, binds them in the
 * data exchange, wires the seven command buttons and the visitor list in OnInitDialog, and shows
 * the Options choices as the window's tool tip. The visitor list gets its model, column widths, a
 * notice and the shared list commands; a focus watch moves the default button between Analize and
 * Convert, and an event filter lets Enter open a selected visitor's visits. Options and About come
 * from the system menu.
 */
#include "app/dialog/ConverterDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <array>
#include <utility>

#include "DialogTemplates.h"
#include "LinkUrls.h"
#include "Resource.h"
#include "app/dialog/AboutDlg.h"
#include "app/dialog/LinkControls.h"
#include "app/dialog/ListNotice.h"
#include "app/list/VisitorListCommands.h"
#include "app/list/VisitorListModel.h"
#include "app/options/OptionsDlg.h"
#include "controls/LinkBanner.h"
#include "controls/LinkLabel.h"
#include "controls/UrlSetting.h"
#include "dialogkit/DataExchange.h"
#include "dialogkit/ResourceImages.h"
#include "dialogkit/TextConversion.h"

namespace {

// Widths in pixels of the visitor list's columns.
constexpr std::array kColumnWidths{120, 90, 90, 100, 180};

// The controls of the "Analize XML Log File" group, in tab order, where Enter analyses.
constexpr std::array kAnalysisControls{IDC_XML_LOG, IDC_BROWSE, IDC_SHOW_IN_BROWSER, IDC_ANALIZE,
                                       IDC_VISITOR_LIST};

} // namespace

// The remembered choices are read once here; afterwards only OnOptions changes them.
CConverterDlg::CConverterDlg(QWidget* pParent)
    : CDialog(kConverterDialogTemplate, pParent), m_converter(*this),
      m_conversionChoices(RememberedConversionChoices()), m_hIcon(LoadIconResource(IDR_MAINFRAME)),
      m_pVisitorModel(new CVisitorListModel(this)) {}

CConverterDlg::~CConverterDlg() {
    // Before any member goes: the workers still use this dialog while they end.
    m_job.Stop();
    m_analysis.Stop();
    // The base class hides the window as it goes, which moves the focus; this part of the
    // dialog is gone by then.
    disconnect(m_focusWatch);
    if (m_listVisitors)
        m_listVisitors->removeEventFilter(this);
}

// The banner and the two links are made as link controls; every other item gets nullptr.
QWidget* CConverterDlg::CreateControl(const ControlTemplate& item, QWidget* parent) {
    switch (item.id) {
    case IDC_BANNER:
    case IDC_PRODUCT_LINK:
    case IDC_DESCRIPTION_LINK:
        return CreateLinkControl(item, parent);
    default:
        return nullptr;
    }
}

void CConverterDlg::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    // Controls are bound before the lock, which guards only the text and check fields the worker
    // may read.
    DDX_Control(dx, IDC_VISITOR_LIST, m_listVisitors);
    DDX_Control(dx, IDC_BANNER, m_banner);
    DDX_Control(dx, IDC_DESCRIPTION_LINK, m_linkDescription);
    DDX_Control(dx, IDC_PRODUCT_LINK, m_linkProduct);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    // The worker reads the output path while a conversion runs.
    const std::scoped_lock lock(m_exchangeMutex);
    DDX_Text(dx, IDC_SOURCE_LOG, m_strSourceLog);
    DDX_Text(dx, IDC_OUTPUT_XML, m_strOutputXml);
    DDX_Check(dx, IDC_LOCAL_TIME, m_bLocalTime);
    DDX_Text(dx, IDC_XML_LOG, m_strXmlLog);
    DDX_Check(dx, IDC_SHOW_IN_BROWSER, m_bShowInBrowser);
}

bool CConverterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Options takes Ctrl+Comma and About takes F1.
    AppendToSystemMenu(IDM_OPTIONS, ToQString(kStrOptions), true,
                       QKeySequence(Qt::CTRL | Qt::Key_Comma));
    AppendToSystemMenu(IDM_ABOUTBOX, ToQString(kStrAboutBox), false, QKeySequence(Qt::Key_F1));
    ShowConversionChoices();
    setWindowIcon(m_hIcon);
    m_linkProduct->SetUrl(UrlSetting(PRODUCT_LINK_URL));
    // Both links open the same product address.
    m_linkDescription->SetUrl(UrlSetting(PRODUCT_LINK_URL));
    // The percentage, shown while a conversion runs, is written on the bar, not beside it.
    m_progress->setAlignment(Qt::AlignCenter);

    m_listVisitors->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listVisitors->setShowGrid(true);
    m_listVisitors->setModel(m_pVisitorModel);
    m_pListNotice = new CListNotice(m_listVisitors);
    // kColumnWidths holds five widths, so columns 0 to 4 are sized, column 4 to 180 pixels; any
    // other column keeps Qt's default.
    for (int column = 0; column < static_cast<int>(kColumnWidths.size()); ++column)
        m_listVisitors->horizontalHeader()->resizeSection(
            column, kColumnWidths[static_cast<std::size_t>(column)]);
    // The listed log is read through a callback, so the commands see the log of the latest
    // analysis, not the one at setup.
    auto* listCommands = new CVisitorListCommands(m_listVisitors, m_pVisitorModel, this,
                                                  [this] { return ToQString(m_strListedLog); });
    listCommands->SetWindowEntries([this](QMenu& menu) { AddVisitorEntries(menu); });

    // Each id here is expected to be a push button, as the cast result is connected directly.
    const std::array<std::pair<int, void (CConverterDlg::*)()>, 7> commands{{
        {IDC_OPEN, &CConverterDlg::OnOpen},
        {IDC_SAVE, &CConverterDlg::OnSave},
        {IDC_CONVERT, &CConverterDlg::OnConvert},
        {IDC_VIEW_LOG, &CConverterDlg::OnViewLog},
        {IDC_BROWSE, &CConverterDlg::OnBrowse},
        {IDC_ANALIZE, &CConverterDlg::OnAnalize},
        {IDC_DOWNLOAD, &CConverterDlg::OnDownloadNow},
    }};
    for (const auto& [nID, handler] : commands)
        connect(qobject_cast<QPushButton*>(GetDlgItem(nID)), &QPushButton::clicked, this, handler);
    // The connection is kept so that the destructor can drop it before the window hides.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* pNow) { UpdateDefaultButton(pNow); });
    // The filter handles focus-in and Enter on the list in eventFilter.
    m_listVisitors->installEventFilter(this);
    connect(m_listVisitors, &QAbstractItemView::doubleClicked, this, &CConverterDlg::OnShowVisits);
    return true;
}

bool CConverterDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // A list tabbed into shows where the focus is: on its first row until the user moves it.
    if (pWatched == m_listVisitors && pEvent->type() == QEvent::FocusIn &&
        !m_listVisitors->currentIndex().isValid() && m_pVisitorModel->rowCount() > 0)
        m_listVisitors->selectionModel()->setCurrentIndex(m_pVisitorModel->index(0, 0),
                                                          QItemSelectionModel::NoUpdate);
    // Enter on a selected row opens its visits; with none selected it still analyses.
    if (pWatched == m_listVisitors && pEvent->type() == QEvent::KeyPress &&
        m_listVisitors->selectionModel()->hasSelection()) {
        const int key = static_cast<QKeyEvent*>(pEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnShowVisits();
            // Consumed so that the default button does not analyse as well.
            return true;
        }
    }
    // Enter with no selection reaches the default button, which is Analize while the list has the
    // focus, since the list is in the analysis group.
    return CDialog::eventFilter(pWatched, pEvent);
}

void CConverterDlg::AddVisitorEntries(QMenu& menu) {
    // Show Visits is the menu's default entry and needs a selected row.
    QAction* showVisits = menu.addAction(tr("Show &Visits"), this, &CConverterDlg::OnShowVisits);
    showVisits->setEnabled(m_listVisitors->selectionModel()->hasSelection());
    menu.setDefaultAction(showVisits);
    // Overview and Save Report need a listed log; Save Report is also disabled while a save is
    // running.
    menu.addAction(tr("Overview..."), this, &CConverterDlg::OnOverview)
        ->setEnabled(!m_strListedLog.empty());
    menu.addAction(tr("Save &Report..."), this,
                   [this] { m_pReportSaver->SaveReportOf(m_strListedLog); })
        ->setEnabled(!m_strListedLog.empty() && !m_pReportSaver->IsSaving());
}

void CConverterDlg::UpdateDefaultButton(QWidget* pFocus) {
    // Focus changes in other windows leave this dialog's default alone.
    if (!pFocus || pFocus->window() != this)
        return;
    // A focused button takes Enter itself, as on every desktop; Qt hands it back afterwards
    // to the default set here.
    if (qobject_cast<QPushButton*>(pFocus))
        return;
    const bool inAnalysisGroup =
        std::any_of(kAnalysisControls.begin(), kAnalysisControls.end(), [&](int nID) {
            const QWidget* pControl = GetDlgItem(nID);
            // isAncestorOf counts the table's viewport and other children as the table. E.g. focus
            // in the XML log field makes Analize the default; in the source log field, Convert.
            return pControl == pFocus || pControl->isAncestorOf(pFocus);
        });
    qobject_cast<QPushButton*>(GetDlgItem(inAnalysisGroup ? IDC_ANALIZE : IDC_CONVERT))
        ->setDefault(true);
}

void CConverterDlg::SetTotals(const QString& visits, const QString& pages,
                              const QString& kilobytes) {
    // The totals arrive as text and are shown unchanged.
    SetDlgItemText(IDC_TOTAL_VISITORS, visits);
    SetDlgItemText(IDC_TOTAL_PAGES, pages);
    SetDlgItemText(IDC_TOTAL_KB, kilobytes);
}

void CConverterDlg::ShowConverting(bool bConverting) {
    const QString title = ToQString(kConverterDialogTemplate.caption);
    setWindowTitle(bConverting ? title + QStringLiteral(" \u2014 converting") : title);
    m_progress->setTextVisible(bConverting);
    if (bConverting)
        m_progress->setCursor(Qt::WaitCursor);
    else
        m_progress->unsetCursor();
}

void CConverterDlg::OnSysCommand(unsigned nID) {
    // Compared with the low four bits cleared; anything but About and Options goes to the base
    // class.
    switch (nID & 0xFFF0) {
    case IDM_ABOUTBOX: {
        // A fresh About box each time, modal and destroyed on return.
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
        break;
    }
    case IDM_OPTIONS:
        OnOptions();
        break;
    default:
        CDialog::OnSysCommand(nID);
        break;
    }
}

void CConverterDlg::OnOptions() {
    COptionsDlg dlgOptions(m_conversionChoices, this);
    // A cancelled dialog leaves the choices as they were.
    if (dlgOptions.DoModal() != QDialog::Accepted)
        return;
    m_conversionChoices = dlgOptions.Choices();
    // Remembered at once, so a window or report opened next finds the new country database through
    // WindowCountryDatabaseFile.
    RememberConversionChoices(m_conversionChoices);
    ShowConversionChoices();
}

void CConverterDlg::ShowConversionChoices() {
    setToolTip(ConversionChoicesSummary(m_conversionChoices));
}
