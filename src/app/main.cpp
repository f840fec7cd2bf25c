#include <QApplication>

#include "BuildConfig.h"
#include "app/ConverterApp.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TALLYVANE_VERSION_TEXT));
    theApp.InitInstance();
    return 0;
}
