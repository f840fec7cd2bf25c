// The source field's list of file names: joined for the field, split back for the conversion.

#include <QtTest>

#include <string>
#include <vector>

#include "app/common/FileNameList.h"

using Names = std::vector<std::string>;
// Registers the vector type with Qt's meta-type system so that QTest::addColumn and QFETCH can
// carry it as a data column.
Q_DECLARE_METATYPE(Names)

namespace {

// QCOMPARE on QStringList prints both lists when they differ, which a std::vector comparison would
// not; an empty vector gives an empty list.
QStringList ToQStringList(const Names& names) {
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list;
}

} // namespace

class FileNameListTest : public QObject {
    Q_OBJECT
private slots:
    // Names and the field that shows them; each row goes both ways.
    void roundTrip_data() {
        QTest::addColumn<Names>("names");
        QTest::addColumn<QString>("field");
        QTest::newRow("one name") << Names{"/var/log/access.log"} << "/var/log/access.log";
        QTest::newRow("several") << Names{"/logs/a.2.gz", "/logs/a.1", "/logs/a"}
                                 << "/logs/a.2.gz; /logs/a.1; /logs/a";
        // Splitting would cut a name holding "; " in two, so joining wraps such a name in double
        // quotes.
        QTest::newRow("a name with \"; \"")
            << Names{"/srv/a; b.log", "/srv/c.log"} << "\"/srv/a; b.log\"; /srv/c.log";
        // Inside a quoted name each quote is doubled, so "x" becomes ""x"", and the whole name is
        // quoted because it holds "; ".
        QTest::newRow("quotes inside a quoted name")
            << Names{"/tmp/\"x\"; y.log"} << "\"/tmp/\"\"x\"\"; y.log\"";
        // A name that begins with a quote is quoted even without "; ", so that splitting does not
        // take its first quote for an opening one.
        QTest::newRow("a name starting with a quote")
            << Names{"\"quoted\".log", "b"} << "\"\"\"quoted\"\".log\"; b";
        // A quote that is not at the start of an unquoted name is kept as it is.
        QTest::newRow("a quote inside a plain name")
            << Names{"/tmp/say \"hi\".log"} << "/tmp/say \"hi\".log";
        // Only a semicolon followed by a space separates names, so "a;b" and "c;" each stay whole.
        QTest::newRow("semicolon without a space") << Names{"a;b", "c;"} << "a;b; c;";
        // Leading and trailing spaces belong to the names, and joining adds nothing but "; ".
        QTest::newRow("spaces kept") << Names{" a ", "b"} << " a ; b";
        // No names join to an empty field, and an empty field splits to no names.
        QTest::newRow("nothing") << Names{} << "";
    }
    // Each row is checked both ways: joining must give exactly the field, and splitting that field
    // must give back the names.
    void roundTrip() {
        QFETCH(Names, names);
        QFETCH(QString, field);
        QCOMPARE(QString::fromStdString(JoinFileNames(names)), field);
        QCOMPARE(ToQStringList(SplitFileNames(field.toStdString())), ToQStringList(names));
    }

    // Fields typed by hand, which joining never gives.
    void typedFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("names");
        // Empty parts between separators are dropped, not kept as empty names.
        QTest::newRow("empty parts") << "a; ; b" << QStringList{"a", "b"};
        QTest::newRow("trailing separator") << "a; b; " << QStringList{"a", "b"};
        QTest::newRow("only separators") << "; ; " << QStringList{};
        // An empty quoted name yields no name, like an empty part.
        QTest::newRow("an empty quoted name") << "\"\"; a" << QStringList{"a"};
        // Without a closing quote, the quote is plain text and "; " still separates.
        QTest::newRow("unclosed quote") << "\"a; b" << QStringList{"\"a", "b"};
        // Text after the closing quote is added to the unquoted content, up to the next separator.
        QTest::newRow("text after the closing quote")
            << "\"a; b\".log; c" << QStringList{"a; b.log", "c"};
        // A field of spaces alone is one name, unlike an empty part.
        QTest::newRow("blanks are a name") << " " << QStringList{" "};
    }
    void typedFields() {
        QFETCH(QString, field);
        QFETCH(QStringList, names);
        QCOMPARE(ToQStringList(SplitFileNames(field.toStdString())), names);
    }
};

// QTEST_MAIN supplies main, which creates an application object and runs each private slot with
// each of its data rows.
QTEST_MAIN(FileNameListTest)
#include "FileNameListTest.moc"
