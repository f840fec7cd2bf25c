#pragma once

#include <QApplication>
#include <QString>

#include "app/dialog/ConverterDlg.h"

// What every tool that drives the window starts with: the offscreen platform unless another is
// set, the application, and the main window created and shown.
class COffscreenDialogTool {
public:
    COffscreenDialogTool(int& argc, char** argv);

    CConverterDlg& Dlg() { return m_dlg; }

private:
    // Set before the application exists, which reads it.
    struct PlatformChoice {
        PlatformChoice();
    } m_platform;
    QApplication m_app;
    CConverterDlg m_dlg;
};

// Runs the window's Convert command on the two paths without a user: message boxes are
// swallowed, and the call returns once the worker has ended. False, with the failure told on
// standard error, when the visitor log was not written.
bool ConvertInDialog(CConverterDlg& dlg, const QString& accessLog, const QString& visitorLog);
