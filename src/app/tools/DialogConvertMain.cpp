// Converts an access log through the window's own Convert command, offscreen, so that the
// benchmark can time the desktop program's conversion beside the command line's:
//   tallyvane-dialog-convert ACCESS_LOG VISITOR_LOG

#include <QApplication>

#include <cstdio>

#include "app/dialog/ConverterDlg.h"
#include "tools/DialogDriver.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallyvane-dialog-convert ACCESS_LOG VISITOR_LOG\n");
        return 2;
    }
    UseOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    CConverterDlg dlg;
    dlg.Create();
    dlg.show();
    const QString failure =
        ConvertInDialog(dlg, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    return 0;
}
