// The names the save commands offer: the visitor log's name, what is saved, the extension.

#include <QtTest>

#include "app/common/ProposedFileName.h"

class ProposedFileNameTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the visitor log's path, what is saved (empty for the list itself), the
    // extension without its dot, and the expected name.
    void proposedName_data() {
        QTest::addColumn<QString>("visitorLog");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("proposed");
        // With nothing named as what is saved, the log's base name simply takes the new extension.
        QTest::newRow("the list as CSV") << "/data/visitors.xml"
                                         << ""
                                         << "csv"
                                         << "visitors.csv";
        // What is saved follows the base name after a hyphen, and the extension comes last.
        QTest::newRow("a chart") << "/data/visitors.xml"
                                 << "visits-per-hour"
                                 << "png"
                                 << "visitors-visits-per-hour.png";
        // Only the part after the last dot is dropped: "access.2024-05.xml" keeps
        // "access.2024-05".
        QTest::newRow("only the last extension goes") << "/data/access.2024-05.xml"
                                                      << "top-hosts-by-bytes"
                                                      << "png"
                                                      << "access.2024-05-top-hosts-by-bytes.png";
        QTest::newRow("a log without extension") << "/data/visitors"
                                                 << ""
                                                 << "csv"
                                                 << "visitors.csv";
        // The extension is looked for only in the file name, so the dot in the folder "logs.old"
        // drops nothing.
        QTest::newRow("a dot in the folder is no extension") << "/srv/logs.old/visitors"
                                                             << "visits-per-day"
                                                             << "png"
                                                             << "visitors-visits-per-day.png";
        // When the only dot is the name's first character, nothing is dropped: ".xml" gets ".csv"
        // added instead of leaving an empty name.
        QTest::newRow("a name that is all extension") << "/data/.xml"
                                                      << ""
                                                      << "csv"
                                                      << ".xml.csv";
        QTest::newRow("spaces stay") << "/data/my visitors.xml"
                                     << ""
                                     << "csv"
                                     << "my visitors.csv";
        // An extension in capitals is dropped as well, and the proposed name never carries the
        // log's folders.
        QTest::newRow("a relative path") << "visitors.XML"
                                         << ""
                                         << "csv"
                                         << "visitors.csv";
    }
    void proposedName() {
        QFETCH(QString, visitorLog);
        QFETCH(QString, what);
        QFETCH(QString, extension);
        QFETCH(QString, proposed);
        // The expected names show no folder, so any folder must come from whoever uses the name.
        QCOMPARE(ProposedFileName(visitorLog, what, extension), proposed);
    }
};

QTEST_MAIN(ProposedFileNameTest)
#include "ProposedFileNameTest.moc"
