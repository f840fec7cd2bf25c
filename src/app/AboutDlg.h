#pragma once

#include "app/Dialog.h"

class QLabel;

// The About box (template 100): version, legal notice and the maker's web address.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    QLabel* m_linkHome = nullptr;
    QLabel* m_linkNotice = nullptr;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};
