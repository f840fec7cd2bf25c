#include "ConverterApp.h"

#include "app/ConverterDlg.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"
#include "xml/XmlError.h"

CConverterApp theApp;

bool CConverterApp::InitInstance() {
    // A document that cannot be made is told in a box; the dialog opens all the same.
    SetDocumentFailureReporter(
        [](std::string_view text) { ShowMessageBox(nullptr, ToQString(text)); });
    CConverterDlg dlg;
    dlg.DoModal();
    return false;
}
