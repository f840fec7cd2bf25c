#pragma once

#include <QString>

class CConverterDlg;

// Runs the window's Convert command on the two paths without a user: message boxes are
// swallowed, and the call returns once the worker has ended. Returns the failure message, or
// an empty text when the visitor log was written.
QString ConvertInDialog(CConverterDlg& dlg, const QString& accessLog, const QString& visitorLog);

// Both tools draw nowhere unless told otherwise; call before the QApplication exists.
void UseOffscreenPlatformUnlessSet();
