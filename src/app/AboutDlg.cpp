/*
 * Builds the About dialog from its template and binds the two link labels during data exchange.
 */
#include "AboutDlg.h"

#include <QLabel>

#include "DialogTemplates.h"
#include "Resource.h"
#include "app/DataExchange.h"

CAboutDlg::CAboutDlg(QWidget* pParent) : CDialog(kAboutDialogTemplate, pParent) {}

void CAboutDlg::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ABOUT_HOME, m_linkHome);
    DDX_Control(dx, IDC_ABOUT_NOTICE, m_linkNotice);
}
