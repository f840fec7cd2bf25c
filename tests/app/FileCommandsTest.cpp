// The file choosers (Open, Save, Browse...), View Log and Download Now!: what each asks the
// chooser, where the choice goes, the ".xml" rule of Save, the current directory, and what is
// handed to the desktop.

#include <QtTest>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

#include "DialogTestSupport.h"
#include "LinkUrls.h"
#include "Resource.h"
#include "app/ConverterDlg.h"
#include "controls/UrlSetting.h"
#include "dialogkit/FileChooser.h"

namespace {

const QString kPathInvalid = QStringLiteral("XML Log Path Invalid");

void Click(CDialog& dlg, int nID) {
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.GetDlgItem(nID)), Qt::LeftButton);
}

// Answers the file chooser while it lives and writes down each request; onAsked runs while
// the chooser is "up".
class ChooserAnswer {
public:
    explicit ChooserAnswer(std::optional<QString> answer, std::function<void()> onAsked = {})
        : m_previous(SetFileChooserHandler(
              [this, answer, onAsked](QWidget*, const FileDialogRequest& request) {
                  requests << request;
                  if (onAsked)
                      onAsked();
                  return answer;
              })) {}
    ~ChooserAnswer() { SetFileChooserHandler(m_previous); }
    ChooserAnswer(const ChooserAnswer&) = delete;
    ChooserAnswer& operator=(const ChooserAnswer&) = delete;

    QList<FileDialogRequest> requests;

private:
    FileChooserHandler m_previous;
};

QString FileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void choosers_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("chosen"); // in the test's folder
        QTest::addColumn<QString>("stored");

        const QString all = QStringLiteral("All Files (*)");
        const QString xml = QStringLiteral("Xml Files (*.xml)");
        QTest::newRow("Save: report gets .xml")
            << IDC_SAVE << IDC_OUTPUT_XML << true << xml << true << "report"
            << "report.xml";
        QTest::newRow("Save: report.txt unchanged")
            << IDC_SAVE << IDC_OUTPUT_XML << true << xml << true << "report.txt"
            << "report.txt";
        QTest::newRow("Save: report.xml unchanged")
            << IDC_SAVE << IDC_OUTPUT_XML << true << xml << true << "report.xml"
            << "report.xml";
        QTest::newRow("Save: a dot in the folder is no extension")
            << IDC_SAVE << IDC_OUTPUT_XML << true << xml << true << "logs.old/report"
            << "logs.old/report.xml";
        QTest::newRow("Open: access_log unchanged")
            << IDC_OPEN << IDC_SOURCE_LOG << false << all << true << "access_log"
            << "access_log";
        QTest::newRow("Open: access.log")
            << IDC_OPEN << IDC_SOURCE_LOG << false << all << true << "access.log"
            << "access.log";
        QTest::newRow("Browse: report unchanged")
            << IDC_BROWSE << IDC_XML_LOG << false << xml << true << "report"
            << "report";
        QTest::newRow("Open cancelled")
            << IDC_OPEN << IDC_SOURCE_LOG << false << all << false << QString() << QString();
        QTest::newRow("Save cancelled")
            << IDC_SAVE << IDC_OUTPUT_XML << true << xml << false << QString() << QString();
        QTest::newRow("Browse cancelled")
            << IDC_BROWSE << IDC_XML_LOG << false << xml << false << QString() << QString();
    }
    // Each chooser takes the typed fields first, puts a confirmed choice into its own field
    // only, puts the current directory back, and writes all members back into the fields.
    void choosers() {
        QFETCH(int, button);
        QFETCH(int, field);
        QFETCH(bool, save);
        QFETCH(QString, filter);
        QFETCH(bool, confirmed);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer;
        const QMap<int, QString> typed{{IDC_SOURCE_LOG, "typed.log"},
                                       {IDC_OUTPUT_XML, "typed.xml"},
                                       {IDC_XML_LOG, "typed-view.xml"}};
        for (auto it = typed.begin(); it != typed.end(); ++it)
            TypeInto(dlg, it.key(), it.value());

        QMap<int, QString> fieldsWhileAsked;
        ChooserAnswer chooser(
            confirmed ? std::optional<QString>(dir.filePath(chosen)) : std::nullopt, [&] {
                for (auto it = typed.begin(); it != typed.end(); ++it)
                    fieldsWhileAsked[it.key()] = ControlText(dlg, it.key());
                // As a system dialog may do while the user browses.
                QDir::setCurrent(elsewhere.path());
                // Set behind the fields' back: only a write-back shows it.
                dlg.m_bShowInBrowser = true;
            });
        Click(dlg, button);

        QCOMPARE(chooser.requests.size(), 1);
        QCOMPARE(chooser.requests[0].mode, save ? FileDialogMode::Save : FileDialogMode::Open);
        QCOMPARE(chooser.requests[0].filter, filter);
        QCOMPARE(fieldsWhileAsked, typed);
        QCOMPARE(QDir::currentPath(), before);

        QMap<int, QString> expected = typed;
        if (confirmed)
            expected[field] = dir.filePath(stored);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(ControlText(dlg, it.key()), it.value());
        const QMap<int, std::string*> members{{IDC_SOURCE_LOG, &dlg.m_strSourceLog},
                                              {IDC_OUTPUT_XML, &dlg.m_strOutputXml},
                                              {IDC_XML_LOG, &dlg.m_strXmlLog}};
        for (auto it = members.begin(); it != members.end(); ++it)
            QCOMPARE(QString::fromStdString(*it.value()), expected[it.key()]);
        QVERIFY(qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_SHOW_IN_BROWSER))->isChecked());
        QVERIFY(answerer.seen.isEmpty());
    }

    // The real chooser asks before replacing the file that will be written, which for a name
    // typed without an extension is the one with ".xml".
    void saveAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QMessageBox::StandardButton>("reply");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("stored"); // empty: the typed text stays

        QTest::newRow("report.xml exists, replace")
            << "report.xml" << QMessageBox::Yes << 1 << "report.xml";
        QTest::newRow("report.xml exists, keep it: the dialog comes back")
            << "report.xml" << QMessageBox::No << 1 << QString();
        QTest::newRow("only report exists: nothing to replace")
            << "report" << QMessageBox::Yes << 0 << "report.xml";
    }
    void saveAsksBeforeReplacing() {
        QFETCH(QString, existing);
        QFETCH(QMessageBox::StandardButton, reply);
        QFETCH(int, questions);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        WriteTestFile(dir, existing, "<visitors/>\n");
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        TypeInto(dlg, IDC_OUTPUT_XML, "typed.xml");

        QStringList asked;
        int dialogsShown = 0;
        int pollsSinceAnswered = -1; // the chooser answered and not yet gone: -1 for none
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser || !chooser->isVisible())
                pollsSinceAnswered = -1;
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                asked << box->text();
                box->button(asked.size() <= questions ? reply : QMessageBox::No)->click();
            } else if (chooser && chooser->isVisible()) {
                // A chooser that ignored its answer is closed after a second, failing the test.
                if (pollsSinceAnswered >= 0) {
                    if (++pollsSinceAnswered > 100)
                        chooser->reject();
                    return;
                }
                pollsSinceAnswered = 0;
                // The name is typed the first time; a chooser that comes back is cancelled.
                if (++dialogsShown == 1) {
                    chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                        ->setText(dir.filePath("report"));
                    static_cast<QDialog*>(chooser)->accept(); // as the Save button does
                } else {
                    chooser->reject();
                }
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                other->reject();
            }
        });
        answer.start(10);
        Click(dlg, IDC_SAVE);
        answer.stop();

        QCOMPARE(asked.size(), questions);
        for (const QString& question : asked)
            QVERIFY2(question.contains(QDir::toNativeSeparators(dir.filePath("report.xml"))),
                     qPrintable(question));
        QCOMPARE(dialogsShown, reply == QMessageBox::No ? 2 : 1);
        QCOMPARE(ControlText(dlg, IDC_OUTPUT_XML),
                 stored.isEmpty() ? QStringLiteral("typed.xml") : dir.filePath(stored));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // View Log uses the path stored by the last command, not the field as typed since.
    void viewLog_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opens");

        QTest::newRow("nothing stored")
            << QString() << QString() << QStringList{kPathInvalid} << false;
        QTest::newRow("typed but not taken yet")
            << QString() << "typed.xml" << QStringList{kPathInvalid} << false;
        QTest::newRow("stored, a different one typed") << "stored.xml"
                                                       << "typed.xml" << QStringList{} << true;
        QTest::newRow("a name with a space and a hash")
            << "my log #1.xml" << QString() << QStringList{} << true;
    }
    void viewLog() {
        QFETCH(QString, member);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        if (!member.isEmpty())
            dlg.m_strXmlLog = dir.filePath(member).toStdString();
        TypeInto(dlg, IDC_XML_LOG, typed.isEmpty() ? QString() : dir.filePath(typed));
        ModalAnswerer answerer;
        UrlSpy spy;

        Click(dlg, IDC_VIEW_LOG);

        QCOMPARE(answerer.Texts(), messages);
        QCOMPARE(spy.opened, opens ? QStringList{FileUrl(dir.filePath(member))} : QStringList{});
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A path stored relative to the current directory is opened as the file it names there.
    void viewLogRelativePath() {
        CConverterDlg dlg;
        dlg.Create();
        dlg.m_strXmlLog = "visitors.xml";
        UrlSpy spy;
        Click(dlg, IDC_VIEW_LOG);
        QCOMPARE(spy.opened, QStringList{FileUrl(QDir::current().filePath("visitors.xml"))});
    }

    // After a conversion, View Log opens the file just written; with the browser option the
    // completion step opens it itself, once the user has seen the completion box.
    void viewLogAfterConversion_data() {
        QTest::addColumn<bool>("showInBrowser");
        QTest::newRow("option off") << false;
        QTest::newRow("option on") << true;
    }
    void viewLogAfterConversion() {
        QFETCH(bool, showInBrowser);
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        const QString output = dir.filePath("visitors.xml");
        CConverterDlg dlg;
        dlg.Create();
        dlg.show();
        UrlSpy spy;
        int openedWhileBoxUp = -1;
        ModalAnswerer answerer([&](QWidget*) { openedWhileBoxUp = int(spy.opened.size()); });
        TypeInto(dlg, IDC_SOURCE_LOG, log);
        TypeInto(dlg, IDC_OUTPUT_XML, output);
        qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_SHOW_IN_BROWSER))->setChecked(showInBrowser);

        Click(dlg, IDC_CONVERT);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);

        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        QCOMPARE(openedWhileBoxUp, 0);
        const QStringList atCompletion =
            showInBrowser ? QStringList{FileUrl(output)} : QStringList{};
        QCOMPARE(spy.opened, atCompletion);
        QVERIFY(QFileInfo::exists(output));

        Click(dlg, IDC_VIEW_LOG);
        QCOMPARE(spy.opened, atCompletion + QStringList{FileUrl(output)});
        QCOMPARE(answerer.seen.size(), 1);
    }

    // Download Now! opens its address whatever the fields hold, also while converting.
    void downloadNow() {
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        CConverterDlg dlg;
        ConversionGate gate(dlg);
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer;
        UrlSpy spy;

        Click(dlg, IDC_DOWNLOAD);
        TypeInto(dlg, IDC_SOURCE_LOG, log);
        TypeInto(dlg, IDC_OUTPUT_XML, dir.filePath("visitors.xml"));
        Click(dlg, IDC_CONVERT);
        QTRY_VERIFY(gate.Reached());
        Click(dlg, IDC_DOWNLOAD);

        const QString address = UrlSetting(DOWNLOAD_URL);
        QCOMPARE(spy.opened, (QStringList{address, address}));
        QVERIFY(answerer.seen.isEmpty());
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);
    }

    // A conversion saves to the output path stored when it completes, so a path chosen with
    // Save while it runs is the one written.
    void saveWhileConverting() {
        QTemporaryDir dir;
        const QString log = WriteTestFile(dir, "access.log", kWorkedExampleLog);
        CConverterDlg dlg;
        ConversionGate gate(dlg, CConversionJob::Checkpoint::Completing);
        dlg.Create();
        dlg.show();
        ModalAnswerer answerer;
        TypeInto(dlg, IDC_SOURCE_LOG, log);
        TypeInto(dlg, IDC_OUTPUT_XML, dir.filePath("first.xml"));
        Click(dlg, IDC_CONVERT);
        QTRY_VERIFY_WITH_TIMEOUT(gate.Reached(), 20000);

        {
            ChooserAnswer chooser(dir.filePath("second"));
            Click(dlg, IDC_SAVE);
        }
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.m_bBusy, 20000);

        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        QVERIFY(QFileInfo::exists(dir.filePath("second.xml")));
        QVERIFY(!QFileInfo::exists(dir.filePath("first.xml")));
        QCOMPARE(ControlText(dlg, IDC_XML_LOG), dir.filePath("second.xml"));
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
