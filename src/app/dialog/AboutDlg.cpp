/*
 * Builds the About box from its template, making its two link items link controls and binding them
 * to m_linkHome and m_linkNotice in the data exchange.
 */
#include "app/dialog/AboutDlg.h"

#include "DialogTemplates.h"
#include "Resource.h"
#include "app/dialog/LinkControls.h"
#include "controls/LinkLabel.h"
#include "dialogkit/DataExchange.h"

CAboutDlg::CAboutDlg(QWidget* pParent) : CDialog(kAboutDialogTemplate, pParent) {}

QWidget* CAboutDlg::CreateControl(const ControlTemplate& item, QWidget* parent) {
    if (item.id == IDC_ABOUT_HOME || item.id == IDC_ABOUT_NOTICE)
        return CreateLinkControl(item, parent);
    return nullptr;
}

void CAboutDlg::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ABOUT_HOME, m_linkHome);
    DDX_Control(dx, IDC_ABOUT_NOTICE, m_linkNotice);
}
