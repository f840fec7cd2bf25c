// Converts an access log through the window's own Convert command, offscreen, so that the
// benchmark can time the desktop program's conversion beside the command line's:
//   tallyvane-dialog-convert ACCESS_LOG VISITOR_LOG

#include <cstdio>

#include "tools/DialogDriver.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallyvane-dialog-convert ACCESS_LOG VISITOR_LOG\n");
        return 2;
    }
    COffscreenDialogTool tool(argc, argv);
    if (!ConvertInDialog(tool.Dlg(), QString::fromLocal8Bit(argv[1]),
                         QString::fromLocal8Bit(argv[2])))
        return 1;
    return 0;
}
