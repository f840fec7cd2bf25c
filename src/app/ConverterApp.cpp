#include "ConverterApp.h"

#include <utility>

#include "app/ConverterDlg.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"
#include "xml/XmlError.h"

CConverterApp theApp;

bool CConverterApp::InitInstance(std::string sourceLog) {
    // A document that cannot be made is told in a box; the dialog opens all the same.
    SetDocumentFailureReporter(
        [](std::string_view text) { ShowMessageBox(nullptr, ToQString(text)); });
    CConverterDlg dlg;
    // The dialog's start-up copies its members into the fields.
    dlg.m_strSourceLog = std::move(sourceLog);
    dlg.DoModal();
    return false;
}
