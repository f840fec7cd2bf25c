// The Convert command: the whole road with a real log, the checks before the worker starts,
// failures, and closing the window while a conversion runs.

#include <QtTest>

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "DialogTestSupport.h"
#include "Resource.h"
#include "app/ConverterDlg.h"
#include "dialogkit/MessageBox.h"
#include "xml/XmlCursor.h"

namespace {

// Exact texts of the dialog's success and empty-path messages; the tests compare message boxes
// against them character for character, so any change to the dialog's wording must be made here
// too.
const QString kConverted = QStringLiteral("Apache Log Converted to XML!");
const QString kEmptyInput = QStringLiteral("Empty Input parameters!");

// Fills both path fields and then clicks Convert, the way a user would, so the dialog's own step
// from fields to members runs; callers check m_bBusy right after the click, so the checks made
// before the worker starts are already done when this returns.
void Convert(CConverterDlg& dlg, const QString& source, const QString& output) {
    TypeInto(dlg, IDC_SOURCE_LOG, source);
    TypeInto(dlg, IDC_OUTPUT_XML, output);
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_CONVERT)), Qt::LeftButton);
}

// Visitors, pages, KB, in the same order as RootTotals, so the two lists can be compared directly.
QStringList Totals(const CConverterDlg& dlg) {
    return {ControlText(dlg, IDC_TOTAL_VISITORS), ControlText(dlg, IDC_TOTAL_PAGES),
            ControlText(dlg, IDC_TOTAL_KB)};
}

// Reads the totals back from the root attributes of the written file; an empty list when the file
// does not load or has no dataroot, so a comparison with Totals then fails instead of crashing.
QStringList RootTotals(const QString& path) {
    CXmlCursor cursor;
    if (!cursor.LoadFile(path.toStdString()) || !cursor.FindElement("dataroot"))
        return {};
    return {QString::fromStdString(cursor.GetAttribute("totalvisitors")),
            QString::fromStdString(cursor.GetAttribute("totalpages")),
            QString::fromStdString(cursor.GetAttribute("totalKB"))};
}

} // namespace

class ConvertCommandTest : public QObject {
    Q_OBJECT
private slots:
    void convertRoad() {
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        const QString output = dir.filePath("visitors.xml");
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        // -1 stays only if no modal box ever appears, and then the comparisons against 100 fail.
        int barWhileBoxUp = -1;
        int barMaximumWhileBoxUp = -1;
        // Runs while the success box is up, so it records the bar at that moment: the bar must
        // already be full before the message shows, not after the user dismisses it.
        ModalAnswerer answerer([&](QWidget*) {
            barWhileBoxUp = dlg.m_progress->value();
            barMaximumWhileBoxUp = dlg.m_progress->maximum();
        });

        Convert(dlg, log, output);
        // Still busy right after the click because the conversion runs off the GUI thread; the
        // QTRY spins the event loop for up to 20 s until it ends.
        QVERIFY(dlg.m_bBusy);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);

        QCOMPARE(answerer.seen.size(), 1);
        const SeenWindow& box = answerer.seen[0];
        QCOMPARE(box.text, kConverted);
        QCOMPARE(box.title, MessageBoxCaption());
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        QCOMPARE(barMaximumWhileBoxUp, 100);
        QCOMPARE(barWhileBoxUp, 100);
        QCOMPARE(dlg.m_progress->value(), dlg.m_progress->maximum());
        QCOMPARE(dlg.m_progress->maximum(), 100);

        // The totals on the dialog must equal those saved in the file, and both must equal the
        // worked example's numbers.
        QCOMPARE(Totals(dlg), RootTotals(output));
        QCOMPARE(Totals(dlg), QStringList({"3", "5", "8"}));
        QCOMPARE(ControlText(dlg, IDC_XML_LOG), output);
        QCOMPARE(QString::fromStdString(dlg.m_strXmlLog), output);
        // Once saved, the document's memory is given back.
        QVERIFY(!dlg.m_converter.m_xmlConvert.Document()->first_child());

        // The file just written is the one Analize reads next.
        QTest::mouseClick(qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_ANALIZE)), Qt::LeftButton);
        // Analize filled the visitor list from the path set by the conversion; each of the two
        // rows is checked column by column as text.
        const QAbstractItemModel* list = dlg.m_listVisitors->model();
        QCOMPARE(list->rowCount(), 2);
        const QList<QStringList> expected{
            {"10.0.0.1", "2", "4", "7000", "10/Oct/2000:13:55:36 -0700"},
            {"10.0.0.2", "1", "1", "4096", "10/Oct/2000:13:56:00 -0700"}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 5; ++column)
                QCOMPARE(list->index(row, column).data().toString(), expected[row][column]);
        // No box from Analize may be left open.
        QVERIFY(!QApplication::activeModalWidget());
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
        // A single blank is not an empty path, so it passes the emptiness check; the conversion
        // then fails on a file that does not exist, and one box appears that is neither
        // kEmptyInput nor kConverted.
        QTest::newRow("blanks are a path") << " "
                                           << "out.xml" << false;
    }
    void emptyPaths() {
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        WriteTestFile(dir, "access.log", kWorkedExampleLog);
        const QString previousFolder = QDir::currentPath();
        // The rows use relative paths, so these resolve inside the temporary folder; the scope
        // guard restores the folder even when a QVERIFY returns early.
        QDir::setCurrent(dir.path());
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previousFolder); });
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer;
        Convert(dlg, source, output);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text == kEmptyInput, refused);
        QVERIFY(answerer.seen[0].text != kConverted);
        // No row writes out.xml, whether Convert was refused or failed.
        QVERIFY(!QFile::exists(dir.filePath("out.xml")));
    }

    // Enter in a path field presses the default button, Convert.
    void enterConverts() {
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        // The window must be active so that the key press reaches the field and its default
        // button.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        ModalAnswerer answerer;
        // Both fields are empty, so kEmptyInput proves that Enter ran Convert; the dialog staying
        // visible proves that Enter did not also accept and close it.
        QTest::keyClick(dlg.GetDlgItem(IDC_OUTPUT_XML), Qt::Key_Return);
        QCOMPARE(answerer.Texts(), QStringList{kEmptyInput});
        QVERIFY(dlg.isVisible());
    }

    // A second Convert while one runs is ignored without a word, but the fields still reach the
    // members: the running conversion then saves under the new output path.
    void convertWhileBusy() {
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        CConverterDlg dlg;
        // Built before Create so that it can hold the worker at a checkpoint until Open, and the
        // second click lands in the middle of a conversion.
        ConversionGate gate(dlg);
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer;
        Convert(dlg, log, dir.filePath("first.xml"));
        QTRY_VERIFY(gate.Reached());

        // An empty source would normally bring kEmptyInput; no box at all proves that the busy
        // check comes first, while the empty m_strSourceLog proves that the fields were still
        // copied.
        Convert(dlg, QString(), dir.filePath("second.xml"));
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(dlg.m_strSourceLog.empty());
        QVERIFY(dlg.m_bBusy);

        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);
        QCOMPARE(answerer.Texts(), QStringList{kConverted});
        // The output path is read when saving, so first.xml is never created.
        QVERIFY(!QFile::exists(dir.filePath("first.xml")));
        QCOMPARE(RootTotals(dir.filePath("second.xml")), QStringList({"3", "5", "8"}));
        QCOMPARE(ControlText(dlg, IDC_XML_LOG), dir.filePath("second.xml"));
    }

    void failingConversion_data() {
        QTest::addColumn<QString>("source"); // relative to the test folder
        QTest::addColumn<QString>("output"); // the same
        QTest::addColumn<QString>("named");  // the path the message must name
        // When early is true, the dialog refuses before any worker starts, so m_bBusy is already
        // false right after the click.
        QTest::addColumn<bool>("early");     // told before any conversion starts
        // A missing log is found only by the worker, so busy is true at first.
        QTest::newRow("log missing") << "missing.log"
                                     << "out.xml"
                                     << "missing.log" << false;
        QTest::newRow("output folder missing") << "access.log"
                                               << "no/out.xml"
                                               << "no/out.xml" << true;
        QTest::newRow("output is a folder") << "access.log"
                                            << "folder"
                                            << "folder" << true;
        QTest::newRow("output is the log") << "access.log"
                                           << "access.log"
                                           << "access.log" << true;
    }
    void failingConversion() {
        QFETCH(QString, source);
        QFETCH(QString, output);
        QFETCH(QString, named);
        QFETCH(bool, early);
        QTemporaryDir dir;
        WriteTestFile(dir, "access.log", kWorkedExampleLog);
        // Needed by the "output is a folder" row.
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer;

        Convert(dlg, dir.filePath(source), dir.filePath(output));
        QCOMPARE(dlg.m_bBusy.load(), !early);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen[0].text.contains(named), qPrintable(answerer.seen[0].text));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        // After a failure the bar is back at its minimum.
        QCOMPARE(dlg.m_progress->value(), dlg.m_progress->minimum());
        QVERIFY(QFileInfo(dir.filePath(output)).isFile() == (output == "access.log"));

        // Busy is down again: the next Convert runs.
        Convert(dlg, dir.filePath("access.log"), dir.filePath("good.xml"));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].text, kConverted);
        QVERIFY(QFile::exists(dir.filePath("good.xml")));
    }

    // A file that is not a visitor log is replaced only when the user says so; a visitor log or
    // an empty file is replaced without a question.
    void replacingAnotherFile_data() {
        QTest::addColumn<QByteArray>("existing");
        // Escape is sent as a key press rather than a button click.
        QTest::addColumn<QMessageBox::StandardButton>("answer"); // NoButton: no question expected
        QTest::addColumn<bool>("replaced");
        const QByteArray notes = "my notes\n";
        QTest::newRow("other file, No") << notes << QMessageBox::No << false;
        QTest::newRow("other file, Escape") << notes << QMessageBox::Escape << false;
        QTest::newRow("other file, Yes") << notes << QMessageBox::Yes << true;
        // A declaration with an empty dataroot root counts as a visitor log.
        QTest::newRow("visitor log") << QByteArray("<?xml version=\"1.0\"?><dataroot/>")
                                     << QMessageBox::NoButton << true;
        QTest::newRow("empty file") << QByteArray() << QMessageBox::NoButton << true;
    }
    void replacingAnotherFile() {
        QFETCH(QByteArray, existing);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        const QString output = WriteTestFile(dir, "target.xml", existing.toStdString());
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Only the replace question has a Yes button; the success box is passed over. No is
            // the default, so Enter alone keeps the file.
            if (box && box->button(QMessageBox::Yes)) {
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                if (answer == QMessageBox::Escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->button(answer)->click();
            }
        });
        Convert(dlg, log, output);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);

        // Expected order: the question, if one is expected, and then the success message only when
        // the file is replaced.
        QStringList expected;
        if (answer != QMessageBox::NoButton)
            expected << QStringLiteral("'%1' exists and is not a visitor log. Replace it?").arg(output);
        if (replaced)
            expected << kConverted;
        QCOMPARE(answerer.Texts(), expected);
        if (replaced) {
            QCOMPARE(RootTotals(output), QStringList({"3", "5", "8"}));
        } else {
            QFile file(output);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), existing);
            // When the user declines, the file's bytes are unchanged and the bar never moved.
            QCOMPARE(dlg.m_progress->value(), dlg.m_progress->minimum());
        }
    }

    // Closing (or destroying) the window stops the worker and waits for it; nothing is written
    // and nothing is shown.
    void closeDuringConversion_data() {
        QTest::addColumn<bool>("atCompletion");
        QTest::addColumn<QString>("how");
        // Two checkpoints times four ways of closing gives eight rows.
        for (const bool atCompletion : {false, true}) {
            const char* where = atCompletion ? "before completion" : "while reading";
            for (const char* how : {"close box", "Escape", "system menu Close", "destroyed"})
                QTest::addRow("%s, %s", where, how) << atCompletion << QString::fromLatin1(how);
        }
    }
    void closeDuringConversion() {
        QFETCH(bool, atCompletion);
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        // Held in a unique_ptr so the "destroyed" row can delete the dialog while the worker is
        // held, without closing it first.
        auto dlg = std::make_unique<CConverterDlg>();
        // The worker is stopped either while it reads the log or just before it completes.
        const ConversionGate gate(*dlg, atCompletion ? CConversionJob::Checkpoint::Completing
                                                     : CConversionJob::Checkpoint::Reading);
        dlg->Create();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        ModalAnswerer answerer;
        Convert(*dlg, log, dir.filePath("out.xml"));
        QTRY_VERIFY(gate.Reached());

        if (how == "close box")
            dlg->close();
        else if (how == "Escape")
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        else if (how == "system menu Close")
            dlg->OnSysCommand(kSysCommandClose);
        // Apart from the "destroyed" row, closing alone must hide the window and already have
        // stopped the worker.
        if (how != "destroyed") {
            QVERIFY(!dlg->isVisible());
            QVERIFY(!dlg->m_bBusy);
        }
        dlg.reset();

        // No message appeared, and the folder holds only the log: no output and no other leftover
        // file.
        QVERIFY(answerer.seen.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"access.log"});
    }
};

QTEST_MAIN(ConvertCommandTest)
#include "ConvertCommandTest.moc"
