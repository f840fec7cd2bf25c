#pragma once

#include <QString>

#include "dialogkit/Dialog.h"

// The control of the dialog with this id, as the class it is; the test ends at once when it is
// no such control.
template <typename Control> Control* DlgItem(const CDialog& dlg, int nIDC) {
    auto* control = qobject_cast<Control*>(dlg.GetDlgItem(nIDC));
    if (!control)
        qFatal("control %d is no %s", nIDC, Control::staticMetaObject.className());
    return control;
}

// Sets the text of a control of the dialog, as if typed.
void TypeInto(CDialog& dlg, int nIDC, const QString& text);
QString ControlText(const CDialog& dlg, int nIDC);
// Clicks a push button of the dialog with the mouse.
void Click(CDialog& dlg, int nIDC);
