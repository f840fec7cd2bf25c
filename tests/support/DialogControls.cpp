/*
 * Drives and reads dialog controls by id, through their Qt widget classes.
 */
#include "DialogControls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogkit/Dialog.h"

void TypeInto(CDialog& dlg, int nIDC, const QString& text) {
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(nIDC))->setText(text);
}

QString ControlText(const CDialog& dlg, int nIDC) {
    // Reads the text property, so it works for any control that has one, without a cast.
    return dlg.GetDlgItem(nIDC)->property("text").toString();
}

void Click(CDialog& dlg, int nIDC) {
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.GetDlgItem(nIDC)), Qt::LeftButton);
}
