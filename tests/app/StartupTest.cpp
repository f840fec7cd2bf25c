// The program started with a file, as the menu entry's "tallyvane %f" starts it: the window
// opens with that file in "Source Log file".

#include <QtTest>

#include "Resource.h"
#include "app/ConverterApp.h"
#include "app/dialog/ConverterDlg.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"

class StartupTest : public DialogFixture {
    Q_OBJECT
private slots:
    // The text of each field as the window shows it first; %1 stands for the test's folder.
    // The file is taken as given: a relative name keeps meaning the current folder, as one
    // typed into the field does.
    void fileArgumentFillsSourceLog_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("given");
        QTest::newRow("no file") << QString() << false;
        QTest::newRow("absolute path") << QStringLiteral("%1/access.log") << true;
        QTest::newRow("relative name") << QStringLiteral("access.log") << true;
        QTest::newRow("spaces and non-ASCII letters")
            << QStringLiteral("%1/journal d\u2019acc\u00e8s 2024.log.gz") << true;
    }
    void fileArgumentFillsSourceLog() {
        QFETCH(QString, argument);
        QFETCH(bool, given);
        if (argument.contains(QLatin1String("%1")))
            argument = argument.arg(TestFolder());
        QDir::setCurrent(TestFolder());

        QStringList fieldsShown;
        ModalAnswerer answerer([&](QWidget* window) {
            if (auto* dlg = qobject_cast<CConverterDlg*>(window))
                fieldsShown = {ControlText(*dlg, IDC_SOURCE_LOG), ControlText(*dlg, IDC_OUTPUT_XML),
                               ControlText(*dlg, IDC_XML_LOG)};
        });
        const bool result =
            given ? theApp.InitInstance(argument.toStdString()) : theApp.InitInstance();

        QVERIFY(!result);
        QCOMPARE(fieldsShown, QStringList({argument, QString(), QString()}));
    }
};

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
