/*
 * Copies values between a dialog's controls and plain variables. Each function finds the control
 * by id, casts it to the Qt class it expects and copies in the direction of m_bSaveAndValidate:
 * control to value when saving, value to control otherwise. A missing control, or one of another
 * class, leaves both sides untouched.
 */
#include "DataExchange.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

#include "dialogkit/Dialog.h"

QWidget* CDataExchange::Control(int nIDC) const {
    return m_dlg.GetDlgItem(nIDC);
}

void DDX_Text(const CDataExchange& dx, int nIDC, std::string& value) {
    auto* edit = qobject_cast<QLineEdit*>(dx.Control(nIDC));
    if (!edit)
        return;
    if (dx.m_bSaveAndValidate)
        value = edit->text().toStdString();
    else
        edit->setText(QString::fromStdString(value));
}

void DDX_Text(const CDataExchange& dx, int nIDC, int& value) {
    auto* spin = qobject_cast<QSpinBox*>(dx.Control(nIDC));
    if (!spin)
        return;
    if (dx.m_bSaveAndValidate)
        value = spin->value();
    else
        spin->setValue(value);
}

void DDX_CBIndex(const CDataExchange& dx, int nIDC, int& index) {
    auto* list = qobject_cast<QComboBox*>(dx.Control(nIDC));
    if (!list)
        return;
    // currentIndex is -1 when the list has no current entry.
    if (dx.m_bSaveAndValidate)
        index = list->currentIndex();
    else
        list->setCurrentIndex(index);
}

void DDX_DateTimeCtrl(const CDataExchange& dx, int nIDC, QDate& value) {
    auto* date = qobject_cast<QDateEdit*>(dx.Control(nIDC));
    if (!date)
        return;
    if (dx.m_bSaveAndValidate)
        value = date->date();
    else
        date->setDate(value);
}

void DDX_Radio(const CDataExchange& dx, std::initializer_list<int> radioIds, int& value) {
    // When saving, -1 stays when no button is checked; when several are, the last one wins.
    if (dx.m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (const int nIDC : radioIds) {
        if (auto* button = qobject_cast<QAbstractButton*>(dx.Control(nIDC))) {
            if (dx.m_bSaveAndValidate && button->isChecked())
                value = index;
            else if (!dx.m_bSaveAndValidate)
                button->setChecked(index == value);
        }
        // index counts every id, found or not, so value stays the place in radioIds.
        ++index;
    }
}

void DDX_Check(const CDataExchange& dx, int nIDC, bool& value) {
    auto* button = qobject_cast<QAbstractButton*>(dx.Control(nIDC));
    if (!button)
        return;
    if (dx.m_bSaveAndValidate)
        value = button->isChecked();
    else
        button->setChecked(value);
}

void DDX_Check(const CDataExchange& dx, int nIDC, std::atomic<bool>& value) {
    // The value is read once into a plain bool, exchanged as one, and stored back in both
    // directions.
    bool current = value;
    DDX_Check(dx, nIDC, current);
    value = current;
}
