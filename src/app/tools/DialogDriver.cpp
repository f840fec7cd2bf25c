/*
 * Drives the main window without a user: the platform is chosen before QApplication is built, the
 * dialog is created and shown, and ConvertInDialog fills both path fields, runs Convert and spins
 * events until conversion ends.
 */
#include "DialogDriver.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <cstdio>

#include "Resource.h"
#include "dialogkit/MessageBox.h"

COffscreenDialogTool::PlatformChoice::PlatformChoice() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

COffscreenDialogTool::COffscreenDialogTool(int& argc, char** argv) : m_app(argc, argv) {
    m_dlg.Create();
    m_dlg.show();
}

bool ConvertInDialog(CConverterDlg& dlg, const QString& accessLog, const QString& visitorLog) {
    QString failure;
    const MessageBoxHandler previous =
        SetMessageBoxHandler([&failure](QWidget*, const QString& text) {
            // Only the success text is not a failure; any other box's text is kept, the last
            // winning.
            if (text != QLatin1String("Apache Log Converted to XML!"))
                failure = text;
        });
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SOURCE_LOG))->setText(accessLog);
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_OUTPUT_XML))->setText(visitorLog);
    dlg.OnConvert();
    while (dlg.IsConverting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    SetMessageBoxHandler(previous);
    if (!failure.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    return failure.isEmpty();
}
