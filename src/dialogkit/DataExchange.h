#pragma once

#include <atomic>
#include <initializer_list>
#include <string>

#include <QDate>
#include <QWidget>

class CDialog;

// One run of a dialog's data exchange: controls into members (save) or members into controls.
// The exchange never validates, so it never fails.
class CDataExchange {
public:
    CDataExchange(CDialog& dlg, bool bSaveAndValidate)
        : m_dlg(dlg), m_bSaveAndValidate(bSaveAndValidate) {}

    // The control with this id; null when the dialog has none.
    QWidget* Control(int nIDC) const;

    CDialog& m_dlg;
    const bool m_bSaveAndValidate;
};

// Attaches the dialog's control to the member the first time; a control of another class than
// T leaves the member null.
template <class T> void DDX_Control(const CDataExchange& dx, int nIDC, T*& pControl) {
    if (!pControl)
        pControl = qobject_cast<T*>(dx.Control(nIDC));
}

// The text of an edit control, as UTF-8.
void DDX_Text(const CDataExchange& dx, int nIDC, std::string& value);
// The number of a spin box.
void DDX_Text(const CDataExchange& dx, int nIDC, int& value);

// The place of the chosen entry of a drop-down list, -1 for none.
void DDX_CBIndex(const CDataExchange& dx, int nIDC, int& index);
// The date of a date field.
void DDX_DateTimeCtrl(const CDataExchange& dx, int nIDC, QDate& value);

// Which of a group of radio buttons is checked: value is its place in radioIds, -1 for none.
void DDX_Radio(const CDataExchange& dx, std::initializer_list<int> radioIds, int& value);

// The check state of a check box.
void DDX_Check(const CDataExchange& dx, int nIDC, bool& value);
// The same for an option that another thread reads.
void DDX_Check(const CDataExchange& dx, int nIDC, std::atomic<bool>& value);
