#include "ConverterApp.h"

#include <QApplication>

#include <utility>

#include "app/dialog/ConverterDlg.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"
#include "xml/XmlError.h"

CConverterApp theApp;

bool CConverterApp::InitInstance(std::string sourceLog) {
    // A document that cannot be made is told in a box; the dialog opens all the same. The
    // conversion and the analysis make documents on their own threads, and a box may only be
    // shown by the interface thread: from elsewhere it is queued there.
    SetDocumentFailureReporter([](std::string_view text) {
        QMetaObject::invokeMethod(
            qApp, [message = ToQString(text)] { ShowMessageBox(nullptr, message); },
            Qt::AutoConnection);
    });
    CConverterDlg dlg;
    // The dialog's start-up copies its members into the fields.
    dlg.m_strSourceLog = std::move(sourceLog);
    dlg.DoModal();
    return false;
}
