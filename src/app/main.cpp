#include <QApplication>

#include <cstdio>
#include <string_view>

#include "BuildConfig.h"
#include "app/ConverterApp.h"

int main(int argc, char* argv[]) {
    // Answered before any window exists, so that it also works without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            std::puts("Tallyvane " TALLYVANE_VERSION_TEXT);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TALLYVANE_VERSION_TEXT));
    theApp.InitInstance();
    return 0;
}
