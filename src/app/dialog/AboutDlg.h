#pragma once

#include "dialogkit/Dialog.h"

class CLinkLabel;

// The About box (template 100): version, legal notice and the maker's web address.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    // Both open the maker's home page (LINK_URL).
    CLinkLabel* m_linkHome = nullptr;
    CLinkLabel* m_linkNotice = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    QWidget* CreateControl(const ControlTemplate& item, QWidget* parent) override;
};
