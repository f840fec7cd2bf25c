// Renders the main window into a PNG for the documentation, without a display:
//   tallyvane-screenshot OUTPUT.png [ACCESS_LOG VISITOR_LOG]
// With the two paths, the window first converts the access log and analyses the result, so
// that the picture shows a filled list.

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

#include "Resource.h"
#include "app/ConverterDlg.h"
#include "app/MessageBox.h"

namespace {

bool ConvertAndAnalyze(CConverterDlg& dlg, const QString& accessLog, const QString& visitorLog) {
    QString failure;
    SetMessageBoxHandler([&failure](QWidget*, const QString& text) {
        if (text != QLatin1String("Apache Log Converted to XML!"))
            failure = text;
    });
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SOURCE_LOG))->setText(accessLog);
    qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_OUTPUT_XML))->setText(visitorLog);
    dlg.OnConvert();
    while (dlg.m_bBusy)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return false;
    }
    dlg.OnAnalize();
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: tallyvane-screenshot OUTPUT.png [ACCESS_LOG VISITOR_LOG]\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CConverterDlg dlg;
    dlg.Create();
    if (argc == 4 && !ConvertAndAnalyze(dlg, QString::fromLocal8Bit(argv[2]),
                                        QString::fromLocal8Bit(argv[3])))
        return 1;
    dlg.show();
    if (!dlg.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
