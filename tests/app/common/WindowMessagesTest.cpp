// The window's wording of the core's failures: a sentence, the file in typographic quotes.

#include <QtTest>

#include <string>
#include <vector>

#include "app/common/WindowMessages.h"

class WindowMessagesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a message from the core, the paths of the conversion, and the sentence the
    // window shows.
    void windowSentence_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("sentence");

        // The first letter is capitalised, "the" goes before the log's kind, the single quotes
        // around the path become typographic ones, and a full stop ends the sentence.
        QTest::newRow("access log")
            << "cannot open access log '/var/log/x.log': No such file or directory"
            << QStringList{"/var/log/x.log"}
            << "Cannot open the access log \u201C/var/log/x.log\u201D: No such file or directory.";
        // The quoted path is matched against every given path, not only the first.
        QTest::newRow("visitor log, second path")
            << "cannot write visitor log 'out.xml': Is a directory"
            << QStringList{"access.log", "out.xml"}
            << "Cannot write the visitor log \u201Cout.xml\u201D: Is a directory.";
        // The folder quoted after "folder" gets "the" and typographic quotes as well.
        QTest::newRow("its folder too")
            << "cannot write visitor log '/t/no/out.xml': folder '/t/no': No such file or directory"
            << QStringList{"/t/no/out.xml"}
            << "Cannot write the visitor log \u201C/t/no/out.xml\u201D: the folder "
               "\u201C/t/no\u201D: "
               "No such file or directory.";
        // The quoted text is matched against the given path, so the apostrophe and the ": " inside
        // that name do not end it.
        QTest::newRow("a quote and a colon in the name")
            << "cannot read access log 'it's: here.log': Input/output error"
            << QStringList{"it's: here.log"}
            << "Cannot read the access log \u201Cit's: here.log\u201D: Input/output error.";
        // When the quoted text matches none of the paths, the wording and the single quotes stay;
        // only the capital and the full stop are added.
        QTest::newRow("another file is left as it is")
            << "cannot open access log 'a.log': Permission denied" << QStringList{"b.log"}
            << "Cannot open access log 'a.log': Permission denied.";
        // A message that already ends in a full stop gets no second one.
        QTest::newRow("a full stop is not doubled")
            << "not enough memory for the XML document." << QStringList{}
            << "Not enough memory for the XML document.";
        // Non-ASCII characters pass through as UTF-8 and come back unchanged in the QString.
        QTest::newRow("UTF-8 name")
            << "cannot open access log '/l\u00F6g/\u65E5.log': No such file or directory"
            << QStringList{"/l\u00F6g/\u65E5.log"}
            << "Cannot open the access log \u201C/l\u00F6g/\u65E5.log\u201D: No such file or "
               "directory.";
    }
    void windowSentence() {
        QFETCH(QString, message);
        QFETCH(QStringList, paths);
        QFETCH(QString, sentence);
        // WindowSentence takes the paths as std::string, so each one is converted to UTF-8 first.
        std::vector<std::string> utf8;
        for (const QString& path : paths)
            utf8.push_back(path.toStdString());
        QCOMPARE(WindowSentence(message.toStdString(), utf8), sentence);
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object, which is enough here because no
// widget is made.
QTEST_APPLESS_MAIN(WindowMessagesTest)
#include "WindowMessagesTest.moc"
