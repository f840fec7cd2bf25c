// Renders the main window into a PNG for the documentation, without a display:
//   tallyvane-screenshot OUTPUT.png [ACCESS_LOG VISITOR_LOG]
// With the two paths, the window first converts the access log and analyses the result, so
// that the picture shows a filled list.

#include <QCoreApplication>

#include <cstdio>

#include "tools/DialogDriver.h"

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: tallyvane-screenshot OUTPUT.png [ACCESS_LOG VISITOR_LOG]\n");
        return 2;
    }
    COffscreenDialogTool tool(argc, argv);
    CConverterDlg& dlg = tool.Dlg();
    if (argc == 4) {
        if (!ConvertInDialog(dlg, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])))
            return 1;
        dlg.OnAnalize();
        while (dlg.IsAnalyzing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (!dlg.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
