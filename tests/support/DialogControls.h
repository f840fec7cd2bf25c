#pragma once

#include <QString>

class CDialog;

// Sets the text of a control of the dialog, as if typed.
void TypeInto(CDialog& dlg, int nIDC, const QString& text);
QString ControlText(const CDialog& dlg, int nIDC);
// Clicks a push button of the dialog with the mouse.
void Click(CDialog& dlg, int nIDC);
