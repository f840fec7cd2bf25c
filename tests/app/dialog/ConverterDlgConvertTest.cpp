// The Convert command: the whole road with a real log, the checks before the worker starts,
// failures, and closing the window while a conversion runs: the question whether to stop it, and
// its withdrawal when the conversion ends first.

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "Resource.h"
#include "app/dialog/ConverterDlg.h"
#include "files/FileDescriptor.h"
#include "support/ConversionGate.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"
#include "xml/XmlCursor.h"

namespace {

const QString kConverted = QStringLiteral("Apache Log Converted to XML!");
const QString kEmptyInput = QStringLiteral("Empty Input parameters!");
const QString kStopQuestion = QStringLiteral("A conversion is running. Stop it?");
const QString kStopped = QStringLiteral("The conversion was stopped; nothing was written.");
const QStringList kStopAnswers{"Stop Conversion", "Stop and Quit", "Continue"};

QString ReplaceQuestion(const QString& path) {
    return QStringLiteral("\u201C%1\u201D exists and is not a visitor log. Replace it?").arg(path);
}

// The texts of a box's buttons, left to right.
QStringList ButtonTexts(const QMessageBox& box) {
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts << button->text();
    return texts;
}

QAbstractButton* ButtonWithText(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

// A gzip file whose deflate data ends, cut short, after one stored block holding lines: its
// lines are read before the conversion fails.
QByteArray CutShortGzip(const QByteArray& lines) {
    QByteArray bytes("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    const auto length = static_cast<quint16>(lines.size());
    bytes += '\x00'; // a stored block, not the last
    for (const quint16 half : {length, static_cast<quint16>(~length)}) {
        bytes += static_cast<char>(half & 0xFF);
        bytes += static_cast<char>(half >> 8);
    }
    return bytes + lines;
}

QProgressBar* Bar(const CConverterDlg& dlg) {
    return DlgItem<QProgressBar>(dlg, IDC_PROGRESS);
}

void Convert(CConverterDlg& dlg, const QString& source, const QString& output) {
    TypeInto(dlg, IDC_SOURCE_LOG, source);
    TypeInto(dlg, IDC_OUTPUT_XML, output);
    Click(dlg, IDC_CONVERT);
}

QStringList Totals(const CConverterDlg& dlg) {
    return {ControlText(dlg, IDC_TOTAL_VISITORS), ControlText(dlg, IDC_TOTAL_PAGES),
            ControlText(dlg, IDC_TOTAL_KB)};
}

QStringList RootTotals(const QString& path) {
    CXmlCursor cursor;
    if (!cursor.LoadFile(path.toStdString()) || !cursor.FindElement("dataroot"))
        return {};
    return {QString::fromStdString(cursor.GetAttribute("totalvisitors")),
            QString::fromStdString(cursor.GetAttribute("totalpages")),
            QString::fromStdString(cursor.GetAttribute("totalKB"))};
}

} // namespace

class ConverterDlgConvertTest : public DialogFixture {
    Q_OBJECT
private slots:
    void convertRoad() {
        const QString log = WorkedExampleLog();
        const QString output = TestPath("visitors.xml");
        int barWhileBoxUp = -1;
        int barMaximumWhileBoxUp = -1;
        QString barTextWhileBoxUp;
        ModalAnswerer answerer([&](QWidget*) {
            barWhileBoxUp = DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->value();
            barMaximumWhileBoxUp = DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->maximum();
            if (Bar(Dlg())->isTextVisible())
                barTextWhileBoxUp = Bar(Dlg())->text();
        });

        Convert(Dlg(), log, output);
        QVERIFY(Dlg().IsConverting());
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);

        QCOMPARE(answerer.seen.size(), 1);
        const SeenWindow& box = answerer.seen[0];
        QCOMPARE(box.text, kConverted);
        QCOMPARE(box.title, QStringLiteral("Tallyvane"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.informativeText,
                 QStringLiteral("1 line was not an access-log line and was skipped."));
        QCOMPARE(box.detailedText,
                 QStringLiteral("Line 5, no bracketed date: this line has no date and is skipped"));

        QCOMPARE(barMaximumWhileBoxUp, 100);
        QCOMPARE(barWhileBoxUp, 100);
        QCOMPARE(barTextWhileBoxUp, QStringLiteral("100%"));
        QVERIFY(!Bar(Dlg())->isTextVisible());
        QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->value(),
                 DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->maximum());
        QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->maximum(), 100);

        QCOMPARE(Totals(Dlg()), RootTotals(output));
        QCOMPARE(Totals(Dlg()), QStringList({"3", "5", "8"}));
        QCOMPARE(ControlText(Dlg(), IDC_XML_LOG), output);
        QCOMPARE(QString::fromStdString(Dlg().m_strXmlLog), output);
        // Once saved, the document's memory is given back.
        QVERIFY(!Dlg().m_converter.m_xmlConvert.Document()->first_child());

        // The file just written is the one Analize reads next.
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
        const QAbstractItemModel* list = DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->model();
        QCOMPARE(list->rowCount(), 2);
        const QList<QStringList> expected{
            {"10.0.0.1", "2", "4", "7000", "10/Oct/2000:13:55:36 -0700"},
            {"10.0.0.2", "1", "1", "4096", "10/Oct/2000:13:56:00 -0700"}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 5; ++column)
                QCOMPARE(list->index(row, column).data().toString(), expected[row][column]);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Several logs in the field are read, in order, as one: the worked example cut after its
    // first line still gives its totals (host A's visit goes on into the second file), and the
    // skipped line is named by its log and its number there. A name holding "; " is written in
    // quotes.
    void severalLogs() {
        QFile whole(WorkedExampleLog());
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray firstLine = whole.readLine();
        const QString first = WriteTestFile("first.log", firstLine);
        const QString rest = WriteTestFile("rest; of it.log", whole.readAll());
        const QString output = TestPath("visitors.xml");
        ModalAnswerer answerer;
        Convert(Dlg(), first + "; \"" + rest + "\"", output);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        QCOMPARE(answerer.seen[0].detailedText,
                 QStringLiteral("Line 4 of \u201C%1\u201D, no bracketed date: this line has no "
                                "date and is skipped")
                     .arg(rest));
        QCOMPARE(RootTotals(output), QStringList({"3", "5", "8"}));
    }

    // Skipped lines of several logs: each listed with its log (escaped like the line) and its
    // number within it.
    void skippedLinesOfSeveralLogs() {
        const QByteArray good =
            "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 1\n";
        const QString first = WriteTestFile("first.log", good + "junk\n");
        const QString second = WriteTestFile("second\tlog", "\n" + good + "host - - no date\n");
        ModalAnswerer answerer;
        Convert(Dlg(), first + "; " + second, TestPath("visitors.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        QCOMPARE(answerer.seen[0].informativeText,
                 QStringLiteral("3 lines were not access-log lines and were skipped."));
        const QString escapedSecond = TestPath("second\\x09log");
        QCOMPARE(
            answerer.seen[0].detailedText,
            QStringList({"Line 2 of \u201C" + first + "\u201D, no identity or user token: junk",
                         "Line 1 of \u201C" + escapedSecond + "\u201D, empty line",
                         "Line 3 of \u201C" + escapedSecond +
                             "\u201D, no bracketed date: host - - no date"})
                .join('\n'));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Logs that seem out of order are named in the completion box: each that starts before the
    // log read just before it ends, then how Open lists a rotated set oldest first. Logs in
    // order add nothing.
    void logOrder_data() {
        QTest::addColumn<QStringList>("names");   // in the order typed into the field
        QTest::addColumn<QString>("informative"); // %1 is the test folder
        const QString hint = QStringLiteral(
            " If they are one rotated set, choose them together with Open, which lists them "
            "oldest first.");
        QTest::newRow("a rotated set newest first")
            << QStringList{"access.log", "access.log.1", "access.log.2.gz"}
            << QStringLiteral("\u201C%1/access.log.1\u201D is read after \u201C%1/access.log\u201D "
                              "but starts before it ends (10/Oct/2000:11:00:00 -0700 is earlier "
                              "than 10/Oct/2000:12:30:00 -0700). \u201C%1/access.log.2.gz\u201D is "
                              "read after \u201C%1/access.log.1\u201D but starts before it ends "
                              "(10/Oct/2000:10:00:00 -0700 is earlier than 10/Oct/2000:11:30:00 "
                              "-0700).") +
                   hint;
        QTest::newRow("the same set oldest first")
            << QStringList{"access.log.2.gz", "access.log.1", "access.log"} << QString();
    }
    void logOrder() {
        QFETCH(QStringList, names);
        QFETCH(QString, informative);
        const auto lines = [](const char* first, const char* second) {
            QByteArray log;
            for (const char* time : {first, second})
                log += QByteArray("10.0.0.1 - - [10/Oct/2000:") + time +
                       " -0700] \"GET / HTTP/1.0\" 200 1\n";
            return log;
        };
        WriteTestFile("access.log", lines("12:00:00", "12:30:00"));
        WriteTestFile("access.log.1", lines("11:00:00", "11:30:00"));
        WriteTestFile("access.log.2.gz", lines("10:00:00", "10:30:00"));
        QStringList paths;
        for (const QString& name : names)
            paths << TestPath(name);
        ModalAnswerer answerer;
        Convert(Dlg(), paths.join("; "), TestPath("visitors.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        QCOMPARE(answerer.seen[0].informativeText, informative.replace("%1", TestFolder()));
        QCOMPARE(RootTotals(TestPath("visitors.xml")), QStringList({"1", "6", "0"}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Choices of the Options window other than the defaults are named in the completion box, so
    // that totals that differ from an earlier conversion of the log are explained. Daylight
    // saving counts only in local time.
    void appliedChoices_data() {
        QTest::addColumn<bool>("idleRule");
        QTest::addColumn<bool>("daylightSaving");
        QTest::addColumn<bool>("localTime");
        QTest::addColumn<QString>("informative"); // after the sentence on the skipped line
        QTest::addColumn<QString>("visits");      // total visitors shown
        QTest::newRow("defaults") << false << false << false << QString() << "3";
        QTest::newRow("defaults in local time") << false << false << true << QString() << "3";
        QTest::newRow("daylight saving, but the log's own times")
            << false << true << false << QString() << "3";
        QTest::newRow("daylight saving in local time")
            << false << true << true
            << QStringLiteral("Local times were written with daylight saving.") << "3";
        QTest::newRow("idle rule")
            << true << false << false
            << QStringLiteral("Visits were counted with a new visit after 45 minutes idle.") << "2";
        QTest::newRow("idle rule and daylight saving in local time")
            << true << true << true
            << QStringLiteral("Visits were counted with a new visit after 45 minutes idle, and "
                              "local times with daylight saving.")
            << "2";
    }
    void appliedChoices() {
        QFETCH(bool, idleRule);
        QFETCH(bool, daylightSaving);
        QFETCH(bool, localTime);
        QFETCH(QString, informative);
        QFETCH(QString, visits);
        Dlg().m_conversionChoices = ConversionChoices{idleRule, 45, daylightSaving};
        DlgItem<QCheckBox>(Dlg(), IDC_LOCAL_TIME)->setChecked(localTime);
        ModalAnswerer answerer;
        Convert(Dlg(), WorkedExampleLog(), TestPath("visitors.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        QStringList expected{QStringLiteral("1 line was not an access-log line and was skipped.")};
        if (!informative.isEmpty())
            expected << informative;
        QCOMPARE(answerer.seen[0].informativeText, expected.join('\n'));
        QCOMPARE(ControlText(Dlg(), IDC_TOTAL_VISITORS), visits);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The completion box tells of the skipped lines: how many, in the program's number form,
    // and under "Show Details..." the first ones with their line numbers and reasons, escaped.
    void skippedLines_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QStringList>("details");
        const QByteArray good =
            "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 1\n";
        QTest::newRow("none skipped") << good + good << QString() << QStringList();
        QTest::newRow("two, escaped")
            << good + "\n" + good + "10.0.0.2 -\tx [date\n"
            << "2 lines were not access-log lines and were skipped."
            << QStringList{"Line 2, empty line",
                           "Line 4, no bracketed date: 10.0.0.2 -\\x09x [date"};
        QByteArray many = good;
        QStringList listed;
        for (int line = 2; line <= 1235; ++line) {
            many += "junk\n";
            if (listed.size() < 100)
                listed << QStringLiteral("Line %1, no identity or user token: junk").arg(line);
        }
        listed << "The first 100 of 1,234 skipped lines are listed.";
        QTest::newRow("more than are kept")
            << many << "1,234 lines were not access-log lines and were skipped." << listed;
    }
    void skippedLines() {
        QFETCH(QByteArray, log);
        QFETCH(QString, informative);
        QFETCH(QStringList, details);
        ModalAnswerer answerer;
        Convert(Dlg(), WriteTestFile("access.log", log), TestPath("visitors.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        QCOMPARE(answerer.seen[0].informativeText, informative);
        QCOMPARE(answerer.seen[0].detailedText, details.join('\n'));
    }

    void emptyPaths_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no source") << ""
                                   << "out.xml" << true;
        QTest::newRow("no output") << "access.log"
                                   << "" << true;
        QTest::newRow("neither") << ""
                                 << "" << true;
        QTest::newRow("blanks are a path") << " "
                                           << "out.xml" << false;
    }
    void emptyPaths() {
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(bool, refused);
        WorkedExampleLog();
        QDir::setCurrent(TestFolder()); // the fixture puts it back
        ModalAnswerer answerer;
        Convert(Dlg(), source, output);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text == kEmptyInput, refused);
        QVERIFY(answerer.seen[0].text != kConverted);
        QVERIFY(!QFile::exists(TestPath("out.xml")));
    }

    // Enter in a path field presses the default button, Convert.
    void enterConverts() {
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        ModalAnswerer answerer;
        QTest::keyClick(Dlg().GetDlgItem(IDC_OUTPUT_XML), Qt::Key_Return);
        QCOMPARE(answerer.Texts(), QStringList{kEmptyInput});
        QVERIFY(Dlg().isVisible());
    }

    // A second Convert while one runs is ignored without a word, but the fields still reach the
    // members: the running conversion then saves under the new output path. While it runs, the
    // bar shows its percentage on itself.
    void convertWhileBusy() {
        const QString log = WorkedExampleLog();
        ConversionGate gate(Dlg());
        ModalAnswerer answerer;
        Convert(Dlg(), log, TestPath("first.xml"));
        QTRY_VERIFY(gate.Reached());

        Convert(Dlg(), QString(), TestPath("second.xml"));
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(Dlg().m_strSourceLog.empty());
        QVERIFY(Dlg().IsConverting());
        QCOMPARE(Dlg().windowTitle(), QStringLiteral("Tallyvane \u2014 converting"));
        QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->cursor().shape(), Qt::WaitCursor);
        QVERIFY(Bar(Dlg())->isTextVisible());
        QTRY_COMPARE(Bar(Dlg())->text(), QStringLiteral("0%"));
        QCOMPARE(Bar(Dlg())->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        QVERIFY(!QFile::exists(TestPath("first.xml")));
        QCOMPARE(RootTotals(TestPath("second.xml")), QStringList({"3", "5", "8"}));
        QCOMPARE(ControlText(Dlg(), IDC_XML_LOG), TestPath("second.xml"));
        QCOMPARE(Dlg().windowTitle(), QStringLiteral("Tallyvane"));
        QVERIFY(!DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->testAttribute(Qt::WA_SetCursor));
        QVERIFY(!Bar(Dlg())->isTextVisible());
    }

    // Each failure is told in one sentence that names the file, in typographic quotes, and the
    // system's reason; the next Convert runs.
    void failingConversion_data() {
        QTest::addColumn<QString>("source");   // relative to the test folder; "; " between logs
        QTest::addColumn<QString>("output");   // the same
        QTest::addColumn<QString>("sentence"); // %1 is the test folder
        QTest::addColumn<bool>("early");       // told before any conversion starts
        QTest::newRow("log missing")
            << "missing.log"
            << "out.xml"
            << "Cannot open the access log \u201C%1/missing.log\u201D: No such file or "
               "directory."
            << false;
        QTest::newRow("second log missing")
            << "access.log; missing.log"
            << "out.xml"
            << "Cannot open the access log \u201C%1/missing.log\u201D: No such file or "
               "directory."
            << false;
        QTest::newRow("output folder missing")
            << "access.log"
            << "no/out.xml"
            << "Cannot write the visitor log \u201C%1/no/out.xml\u201D: the folder "
               "\u201C%1/no\u201D: No such file or directory."
            << true;
        QTest::newRow("output is a folder")
            << "access.log"
            << "folder"
            << "Cannot write the visitor log \u201C%1/folder\u201D: Is a directory." << true;
        QTest::newRow("output is the log")
            << "access.log"
            << "access.log"
            << "Cannot write the visitor log \u201C%1/access.log\u201D: it is the access log "
               "being converted."
            << true;
        QTest::newRow("output is the second log")
            << "first.log; access.log"
            << "access.log"
            << "Cannot write the visitor log \u201C%1/access.log\u201D: it is the access log "
               "being converted."
            << true;
    }
    void failingConversion() {
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(QString, sentence);
        QFETCH(bool, early);
        WorkedExampleLog();
        WriteTestFile("first.log", "");
        QVERIFY(QDir(TestFolder()).mkdir("folder"));
        ModalAnswerer answerer;

        QStringList sourcePaths;
        for (const QString& name : source.split("; "))
            sourcePaths << TestPath(name);
        Convert(Dlg(), sourcePaths.join("; "), TestPath(output));
        QCOMPARE(Dlg().IsConverting(), !early);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), QStringList{sentence.arg(TestFolder())});
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Tallyvane"));
        QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->value(),
                 DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->minimum());
        QVERIFY(QFileInfo(TestPath(output)).isFile() == (output == "access.log"));

        // Busy is down again: the next Convert runs.
        Convert(Dlg(), TestPath("access.log"), TestPath("good.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].text, kConverted);
        QVERIFY(QFile::exists(TestPath("good.xml")));
    }

    // A conversion whose save fails leaves the totals of the file shown before: its own would
    // describe a visitor log that was never written.
    void totalsAfterFailedSave() {
        WriteTestFile("shown.xml",
                      "<dataroot totalvisitors=\"4\" totalpages=\"9\" totalKB=\"12\"/>");
        TypeInto(Dlg(), IDC_XML_LOG, TestPath("shown.xml"));
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
        QCOMPARE(Totals(Dlg()), QStringList({"4", "9", "12"}));
        QVERIFY(QDir(TestFolder()).mkdir("gone"));
        ConversionGate gate(Dlg(), CConversionJob::Checkpoint::Completing);
        ModalAnswerer answerer;

        Convert(Dlg(), WorkedExampleLog(), TestPath("gone/out.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(gate.Reached(), 20000);
        // The folder goes away while the conversion runs: only the save can find out.
        QVERIFY(QDir(TestPath("gone")).removeRecursively());
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);

        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen[0].text.startsWith("Cannot write the visitor log \u201C" +
                                                  TestPath("gone/out.xml") + "\u201D: "),
                 qPrintable(answerer.seen[0].text));
        QCOMPARE(Totals(Dlg()), QStringList({"4", "9", "12"}));
    }

    // A file that is not a visitor log is replaced only when the user says so; a visitor log or
    // an empty file is replaced without a question.
    void replacingAnotherFile_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question expected
        QTest::addColumn<bool>("replaced");
        const QByteArray notes = "my notes\n";
        QTest::newRow("other file, No") << notes << QMessageBox::No << false;
        QTest::newRow("other file, Escape") << notes << QMessageBox::Escape << false;
        QTest::newRow("other file, Yes") << notes << QMessageBox::Yes << true;
        QTest::newRow("visitor log")
            << QByteArray("<?xml version=\"1.0\"?><dataroot/>") << QMessageBox::NoButton << true;
        QTest::newRow("empty file") << QByteArray() << QMessageBox::NoButton << true;
    }
    void replacingAnotherFile() {
        QFETCH(QByteArray, existing);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, replaced);
        const QString log = WorkedExampleLog();
        const QString output = WriteTestFile("target.xml", existing);
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box && box->button(QMessageBox::Yes)) {
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                if (answer == QMessageBox::Escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->button(answer)->click();
            }
        });
        Convert(Dlg(), log, output);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);

        QStringList expected;
        if (answer != QMessageBox::NoButton)
            expected << QStringLiteral(
                            "\u201C%1\u201D exists and is not a visitor log. Replace it?")
                            .arg(output);
        if (replaced)
            expected << kConverted;
        QCOMPARE(answerer.Texts(), expected);
        if (replaced) {
            QCOMPARE(RootTotals(output), QStringList({"3", "5", "8"}));
        } else {
            QFile file(output);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), existing);
            QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->value(),
                     DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->minimum());
        }
    }

    // A file root may write, in a folder that takes no new file: the box names the step that
    // failed, not just "No such file or directory" for a file that is there.
    void replacingAFileInAFolderThatTakesNoNewFile() {
        if (::geteuid() != 0)
            QSKIP("only root may write /proc/version; others are refused before the conversion");
        ModalAnswerer answerer([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
        });
        Convert(Dlg(), WorkedExampleLog(), QStringLiteral("/proc/version"));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(
            answerer.Texts(),
            QStringList({QStringLiteral("\u201C/proc/version\u201D exists and is not a visitor "
                                        "log. Replace it?"),
                         QStringLiteral("Cannot write the visitor log \u201C/proc/version\u201D: "
                                        "cannot create a temporary file in the folder "
                                        "\u201C/proc\u201D: No such file or directory.")}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // While a conversion runs, every way of closing the window asks first, with three answers.
    // Stop Conversion stops it and keeps the window, which says that nothing was written, with
    // the bar emptied, and the next Convert runs; Stop and Quit stops it and closes the window;
    // Continue, also Escape on the question, lets it go on to its end. Nothing is written by a
    // stopped conversion. Destroying the window (the program ending) stops it without a question.
    void stopWhileConverting_data() {
        QTest::addColumn<bool>("atCompletion");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer"); // a button's text, or Escape
        for (const bool atCompletion : {false, true}) {
            const char* where = atCompletion ? "before completion" : "while reading";
            for (const char* how : {"close box", "Escape", "system menu Close"})
                for (const QString& answer : kStopAnswers + QStringList{"Escape"})
                    QTest::addRow("%s, %s, %s", where, how, qPrintable(answer))
                        << atCompletion << QString(how) << answer;
            QTest::addRow("%s, destroyed", where) << atCompletion << "destroyed" << QString();
        }
    }
    void stopWhileConverting() {
        QFETCH(bool, atCompletion);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        const QString log = WorkedExampleLog();
        ConversionGate gate(Dlg(), atCompletion ? CConversionJob::Checkpoint::Completing
                                                : CConversionJob::Checkpoint::Reading);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        QStringList questions;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || box->text() != kStopQuestion)
                return;
            questions << box->text();
            QCOMPARE(box->informativeText(),
                     QStringLiteral("A stopped conversion writes nothing."));
            QCOMPARE(ButtonTexts(*box), kStopAnswers);
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Continue"));
            if (answer == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                ButtonWithText(*box, answer)->click();
        });
        Convert(Dlg(), log, TestPath("out.xml"));
        QTRY_VERIFY(gate.Reached());

        if (how == "close box")
            Dlg().close();
        else if (how == "Escape")
            QTest::keyClick(&Dlg(), Qt::Key_Escape);
        else if (how == "system menu Close")
            Dlg().OnSysCommand(kSysCommandClose);
        else
            DestroyDialog();

        const QStringList nothingWritten{"access.log"};
        if (how == "destroyed") {
            QVERIFY(answerer.seen.isEmpty());
            QCOMPARE(QDir(TestFolder()).entryList(QDir::Files), nothingWritten);
            return;
        }
        QCOMPARE(questions, QStringList{kStopQuestion});
        QCOMPARE(Dlg().isVisible(), answer != "Stop and Quit");
        if (answer == "Stop and Quit" || answer == "Stop Conversion") {
            QVERIFY(!Dlg().IsConverting());
            QCOMPARE(QDir(TestFolder()).entryList(QDir::Files), nothingWritten);
            if (answer == "Stop and Quit") {
                QCOMPARE(answerer.Texts(), questions);
                return;
            }
            QCOMPARE(answerer.Texts(), questions + QStringList{kStopped});
            QCOMPARE(Bar(Dlg())->value(), Bar(Dlg())->minimum());
            QVERIFY(!Bar(Dlg())->isTextVisible());
            QCOMPARE(Dlg().windowTitle(), QStringLiteral("Tallyvane"));
            QCOMPARE(Totals(Dlg()), QStringList({"0", "0", "0"}));
            // The window is at rest: the next Convert runs to its end.
            gate.Open();
            Convert(Dlg(), log, TestPath("out.xml"));
            QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
            QCOMPARE(answerer.Texts(), questions + QStringList({kStopped, kConverted}));
            QCOMPARE(RootTotals(TestPath("out.xml")), QStringList({"3", "5", "8"}));
            return;
        }
        QVERIFY(Dlg().IsConverting());
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        QCOMPARE(answerer.Texts(), questions + QStringList{kConverted});
        QCOMPARE(RootTotals(TestPath("out.xml")), QStringList({"3", "5", "8"}));
        // At rest, Escape closes as a dialog does.
        QTest::keyClick(&Dlg(), Qt::Key_Escape);
        QVERIFY(!Dlg().isVisible());
        QCOMPARE(answerer.Texts(), questions + QStringList{kConverted});
    }

    // The question to stop never outlives the conversion: when the conversion comes to its end
    // while the question is open, the question goes unanswered and the end is shown as usual,
    // never on top of it. Once saving, the conversion can no longer be stopped, and closing
    // then asks nothing.
    void stopQuestionWithdrawn_data() {
        QTest::addColumn<QString>("how");       // how the conversion ends
        QTest::addColumn<QStringList>("after"); // the boxes after the question; %1: the folder
        QTest::addColumn<bool>("written");
        QTest::newRow("saved") << "saved" << QStringList{kConverted} << true;
        QTest::newRow("replace asked, closed meanwhile, Yes")
            << "replace asked" << QStringList{ReplaceQuestion("%1/out.xml"), kConverted} << true;
        QTest::newRow("reading fails")
            << "reading fails"
            << QStringList{"Cannot read the access log \u201C%1/access.log.gz\u201D: the "
                           "compressed data is cut short."}
            << false;
    }
    void stopQuestionWithdrawn() {
        QFETCH(QString, how);
        QFETCH(QStringList, after);
        QFETCH(bool, written);
        QString log = WorkedExampleLog();
        if (how == "reading fails") {
            QFile whole(log);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            log = WriteTestFile("access.log.gz", CutShortGzip(whole.readAll()));
        }
        if (how == "replace asked")
            WriteTestFile("out.xml", "my notes\n");
        ConversionGate gate(Dlg(), how == "reading fails" ? CConversionJob::Checkpoint::Reading
                                                          : CConversionJob::Checkpoint::Completing);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        QPointer<QWidget> question;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box && box->text() == kStopQuestion) {
                // Left unanswered while the conversion goes on to its end.
                question = box;
                answerer.LeaveOpen(box);
                gate.Open();
            } else if (box && box->button(QMessageBox::Yes)) {
                // Past stopping: closing now asks nothing and closes nothing.
                Dlg().close();
                box->button(QMessageBox::Yes)->click();
            }
        });
        // Should the question outlive the conversion, it is answered after all: the test fails,
        // never hangs.
        bool outlived = false;
        QTimer lastResort;
        lastResort.setSingleShot(true);
        connect(&lastResort, &QTimer::timeout, [&] {
            outlived = !question.isNull();
            if (outlived)
                QTest::keyClick(question, Qt::Key_Escape);
        });
        Convert(Dlg(), log, TestPath("out.xml"));
        QTRY_VERIFY(gate.Reached());

        lastResort.start(20000);
        QTest::keyClick(&Dlg(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);

        QVERIFY(!outlived);
        QVERIFY(question.isNull()); // withdrawn, and gone with the question's call
        QStringList expected{kStopQuestion};
        for (QString text : after)
            expected << text.replace("%1", TestFolder());
        QCOMPARE(answerer.Texts(), expected);
        QVERIFY(Dlg().isVisible());
        if (written)
            QCOMPARE(RootTotals(TestPath("out.xml")), QStringList({"3", "5", "8"}));
        else
            QVERIFY(!QFile::exists(TestPath("out.xml")));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A named pipe without a writer keeps the conversion waiting, and closing the window stops
    // the wait: nothing is written.
    void quitWhileWaitingForAPipesWriter() {
        const QByteArray pipe = QFile::encodeName(TestPath("pipe.log"));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        // Should the stop go unheeded, a writer comes after all: the test fails, never hangs.
        bool writerNeeded = false;
        QTimer lastResort;
        lastResort.setSingleShot(true);
        connect(&lastResort, &QTimer::timeout, [&] {
            writerNeeded = true;
            const CFileDescriptor writer(
                ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        });
        lastResort.start(20000);
        auto readingCheckIns = std::make_shared<std::atomic<int>>(0);
        Dlg().m_job.SetGate([readingCheckIns](CConversionJob::Checkpoint checkpoint) {
            if (checkpoint == CConversionJob::Checkpoint::Reading)
                ++*readingCheckIns;
        });
        ModalAnswerer answerer([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box && box->text() == kStopQuestion)
                ButtonWithText(*box, QStringLiteral("Stop and Quit"))->click();
        });
        Convert(Dlg(), TestPath("pipe.log"), TestPath("out.xml"));
        // Asked again and again whether to stop, with no line read: the conversion waits.
        QTRY_VERIFY(*readingCheckIns >= 2);

        Dlg().close();
        QVERIFY(!Dlg().IsConverting());
        QVERIFY(!writerNeeded);
        QCOMPARE(answerer.Texts(), QStringList{kStopQuestion});
        QVERIFY(!QFile::exists(TestPath("out.xml")));
    }
};

QTEST_MAIN(ConverterDlgConvertTest)
#include "ConverterDlgConvertTest.moc"
