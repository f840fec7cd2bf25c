#include "DataExchange.h"

#include <QAbstractButton>
#include <QLineEdit>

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
    bool current = value;
    DDX_Check(dx, nIDC, current);
    value = current;
}
