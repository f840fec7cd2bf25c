/*
 * Builds the main dialog from its template, binds its custom link controls, fields and buttons,
 * and keeps a background job that is stopped before the dialog closes or is destroyed.
 * DoDataExchange moves field values under m_exchangeMutex, because the worker reads the output
 * path while it runs. OnInitDialog then sets up the icon, the links, the visitor list columns and
 * the button handlers.
 */
#include "ConverterDlg.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <array>
#include <utility>

#include "DialogTemplates.h"
#include "LinkUrls.h"
#include "Resource.h"
#include "app/AboutDlg.h"
#include "app/LinkControls.h"
#include "app/VisitorListModel.h"
#include "controls/LinkBanner.h"
#include "controls/LinkLabel.h"
#include "controls/UrlSetting.h"
#include "dialogkit/DataExchange.h"
#include "dialogkit/ResourceImages.h"
#include "dialogkit/TextConversion.h"

namespace {

// Widths in pixels of the visitor list's columns.
constexpr std::array kColumnWidths{120, 90, 90, 100, 180};

} // namespace

// m_converter is given this dialog to call back into; the visitor model is parented to the dialog,
// which therefore owns it.
CConverterDlg::CConverterDlg(QWidget* pParent)
    : CDialog(kConverterDialogTemplate, pParent), m_converter(*this),
      m_hIcon(LoadIconResource(IDR_MAINFRAME)), m_pVisitorModel(new CVisitorListModel(this)) {}

CConverterDlg::~CConverterDlg() {
    // Before any member goes: the worker still calls this dialog while it ends.
    m_job.Stop();
}

// Only the three link ids get a custom widget; every other id gets nullptr.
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
    // Control bindings come before the lock: only the value fields below are shared with the
    // worker.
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
    AppendToSystemMenu(IDM_ABOUTBOX, ToQString(kStrAboutBox));
    setWindowIcon(m_hIcon);
    m_linkProduct->SetUrl(UrlSetting(PRODUCT_LINK_URL));
    m_linkDescription->SetUrl(UrlSetting(PRODUCT_LINK_URL));

    m_listVisitors->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listVisitors->setShowGrid(true);
    m_listVisitors->setModel(m_pVisitorModel);
    // Sizes columns 0 to 4 from kColumnWidths, one entry per column.
    for (int column = 0; column < static_cast<int>(kColumnWidths.size()); ++column)
        m_listVisitors->horizontalHeader()->resizeSection(
            column, kColumnWidths[static_cast<std::size_t>(column)]);

    // Each button id is paired with its handler and connected to that button's clicked signal.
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
    return true;
}

void CConverterDlg::OnSysCommand(unsigned nID) {
    // The low four bits of nID are masked off before comparing with IDM_ABOUTBOX; any other
    // command goes to the base dialog.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID);
}

// Stops the job before the base dialog closes; the destructor also calls Stop for a dialog that
// ends without done.
void CConverterDlg::done(int result) {
    m_job.Stop();
    CDialog::done(result);
}
