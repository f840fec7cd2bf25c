// The file choosers (Open, Save, Browse...), View Log and Download Now!: what each asks the
// chooser, where the choice goes, the current directory, and what is handed to the desktop.

#include <QtTest>

#include <QCheckBox>
#include <QDir>

#include <functional>
#include <optional>

#include "LinkUrls.h"
#include "Resource.h"
#include "app/options/ProgramSettings.h"
#include "controls/UrlSetting.h"
#include "dialogkit/FileChooser.h"
#include "support/ConversionGate.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"
#include "support/UrlSpy.h"

namespace {

const QString kPathInvalid = QStringLiteral("XML Log Path Invalid");

// Answers the file chooser while it lives and writes down each request; onAsked runs while
// the chooser is "up".
class ChooserAnswer {
    struct Files {
        std::optional<QStringList> paths; // nothing: cancelled
    };

public:
    explicit ChooserAnswer(const std::optional<QString>& answer, std::function<void()> onAsked = {})
        : ChooserAnswer(
              Files{answer ? std::optional<QStringList>(QStringList{*answer}) : std::nullopt},
              std::move(onAsked)) {}
    // Several files chosen at once.
    explicit ChooserAnswer(const QStringList& answer) : ChooserAnswer(Files{answer}, {}) {}
    ~ChooserAnswer() { SetFileChooserHandler(m_previous); }
    ChooserAnswer(const ChooserAnswer&) = delete;
    ChooserAnswer& operator=(const ChooserAnswer&) = delete;

    QList<FileDialogRequest> requests;

private:
    ChooserAnswer(Files answer, std::function<void()> onAsked)
        : m_previous(SetFileChooserHandler(
              [this, answer = std::move(answer.paths),
               onAsked = std::move(onAsked)](QWidget*, const FileDialogRequest& request) {
                  requests << request;
                  if (onAsked)
                      onAsked();
                  return answer;
              })) {}

    FileChooserHandler m_previous;
};

QString FileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

class ConverterDlgFilesTest : public DialogFixture {
    Q_OBJECT
private slots:
    void choosers_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosen"); // in the test's folder; empty: cancelled

        const QString all = QStringLiteral("All Files (*)");
        const QString xml = QStringLiteral("Xml Files (*.xml)");
        // The chooser's answer is final: the suffix is its business, not the command's.
        QTest::newRow("Save") << IDC_SAVE << IDC_OUTPUT_XML << true << xml << "report";
        QTest::newRow("Open") << IDC_OPEN << IDC_SOURCE_LOG << false << all << "access_log";
        QTest::newRow("Browse") << IDC_BROWSE << IDC_XML_LOG << false << xml << "report";
        QTest::newRow("Save cancelled") << IDC_SAVE << IDC_OUTPUT_XML << true << xml << QString();
        QTest::newRow("Open cancelled") << IDC_OPEN << IDC_SOURCE_LOG << false << all << QString();
        QTest::newRow("Browse cancelled") << IDC_BROWSE << IDC_XML_LOG << false << xml << QString();
    }
    // Each chooser takes the typed fields first, puts a confirmed choice into its own field
    // only, puts the current directory back, and writes all members back into the fields.
    void choosers() {
        QFETCH(int, button);
        QFETCH(int, field);
        QFETCH(bool, save);
        QFETCH(QString, filter);
        QFETCH(QString, chosen);
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        ModalAnswerer answerer;
        const QMap<int, QString> typed{{IDC_SOURCE_LOG, "typed.log"},
                                       {IDC_OUTPUT_XML, "typed.xml"},
                                       {IDC_XML_LOG, "typed-view.xml"}};
        for (auto it = typed.begin(); it != typed.end(); ++it)
            TypeInto(Dlg(), it.key(), it.value());

        QMap<int, QString> fieldsWhileAsked;
        ChooserAnswer chooser(
            chosen.isEmpty() ? std::nullopt : std::optional<QString>(TestPath(chosen)), [&] {
                for (auto it = typed.begin(); it != typed.end(); ++it)
                    fieldsWhileAsked[it.key()] = ControlText(Dlg(), it.key());
                // As a system dialog may do while the user browses.
                QDir::setCurrent(elsewhere.path());
                // Set behind the fields' back: only a write-back shows it.
                Dlg().m_bShowInBrowser = true;
            });
        Click(Dlg(), button);

        QCOMPARE(chooser.requests.size(), 1);
        const FileDialogRequest& request = chooser.requests[0];
        // Open alone may choose several logs.
        QCOMPARE(request.mode, save                 ? FileDialogMode::Save
                               : button == IDC_OPEN ? FileDialogMode::OpenMany
                                                    : FileDialogMode::Open);
        QCOMPARE(request.filter, filter);
        QCOMPARE(request.defaultSuffix, save ? QStringLiteral("xml") : QString());
        // The field's folder, relative to the directory current when the chooser was asked.
        QCOMPARE(request.startFolder, before);
        QCOMPARE(fieldsWhileAsked, typed);
        QCOMPARE(QDir::currentPath(), before);

        QMap<int, QString> expected = typed;
        if (!chosen.isEmpty())
            expected[field] = TestPath(chosen);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(ControlText(Dlg(), it.key()), it.value());
        const QMap<int, std::string*> members{{IDC_SOURCE_LOG, &Dlg().m_strSourceLog},
                                              {IDC_OUTPUT_XML, &Dlg().m_strOutputXml},
                                              {IDC_XML_LOG, &Dlg().m_strXmlLog}};
        for (auto it = members.begin(); it != members.end(); ++it)
            QCOMPARE(QString::fromStdString(*it.value()), expected[it.key()]);
        QVERIFY(qobject_cast<QCheckBox*>(Dlg().GetDlgItem(IDC_SHOW_IN_BROWSER))->isChecked());
        QVERIFY(answerer.seen.isEmpty());
    }

    // Where each chooser opens: the folder of the path in its field (relative to the current
    // directory), else the folder chosen last by any chooser, else the home folder.
    void chooserStartFolder_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("field");      // %1 is the test folder
        QTest::addColumn<QString>("remembered"); // the same; empty: nothing remembered
        QTest::addColumn<QString>("start");      // the same; "~" is the home folder
        QTest::newRow("Open, a path in the field") << IDC_OPEN << "%1/logs/access.log"
                                                   << "%1"
                                                   << "%1/logs";
        QTest::newRow("Save, a relative path") << IDC_SAVE << "logs/out.xml"
                                               << ""
                                               << "%1/logs";
        QTest::newRow("Browse, empty field: the folder chosen last") << IDC_BROWSE << ""
                                                                     << "%1/logs"
                                                                     << "%1/logs";
        QTest::newRow("the field's folder does not exist") << IDC_SAVE << "%1/gone/out.xml"
                                                           << "%1/logs"
                                                           << "%1/logs";
        QTest::newRow("the very first time") << IDC_OPEN << ""
                                             << ""
                                             << "~";
        QTest::newRow("Open, several logs: the first one's folder")
            << IDC_OPEN << "%1/logs/a.log; %1/b.log"
            << ""
            << "%1/logs";
        QTest::newRow("Save, \"; \" is part of the one name") << IDC_SAVE << "%1/logs/a; b/out.xml"
                                                              << ""
                                                              << "%1/logs/a; b";
    }
    void chooserStartFolder() {
        QFETCH(int, button);
        QFETCH(QString, field);
        QFETCH(QString, remembered);
        QFETCH(QString, start);
        QVERIFY(QDir(TestFolder()).mkdir("logs"));
        QDir::setCurrent(TestFolder());
        const auto inFolder = [&](const QString& path) {
            return path == "~" ? QDir::homePath() : QString(path).replace("%1", TestFolder());
        };
        QVERIFY(QDir().mkpath(inFolder(start)));
        // What an earlier choice left behind.
        {
            ChooserAnswer earlier(remembered.isEmpty()
                                      ? std::optional<QString>()
                                      : std::optional<QString>(inFolder(remembered) + "/x.xml"));
            Click(Dlg(), IDC_BROWSE);
        }
        if (remembered.isEmpty())
            Remember(QStringLiteral("choosers/lastFolder"), QVariant());
        TypeInto(Dlg(), IDC_XML_LOG, QString());
        const QMap<int, int> fields{
            {IDC_OPEN, IDC_SOURCE_LOG}, {IDC_SAVE, IDC_OUTPUT_XML}, {IDC_BROWSE, IDC_XML_LOG}};
        TypeInto(Dlg(), fields[button], inFolder(field));

        ChooserAnswer chooser(std::nullopt);
        Click(Dlg(), button);

        QCOMPARE(chooser.requests.size(), 1);
        QCOMPARE(chooser.requests[0].startFolder, inFolder(start));
    }

    // Open may choose several logs: the field lists them, quoting a name that holds "; ", and
    // a rotated set oldest first, as it is best read. The other choosers take one name as it is.
    void severalChosen_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("chosen"); // in the test's folder
        QTest::addColumn<QString>("field");      // %1 is the test folder
        QTest::newRow("Open, two logs")
            << IDC_OPEN << QStringList{"a.log", "b.log"} << "%1/a.log; %1/b.log";
        QTest::newRow("Open, a name with \"; \"")
            << IDC_OPEN << QStringList{"x; y.log", "z.log"} << "\"%1/x; y.log\"; %1/z.log";
        QTest::newRow("Open, a rotated set")
            << IDC_OPEN << QStringList{"access.log", "access.log.1", "access.log.2.gz"}
            << "%1/access.log.2.gz; %1/access.log.1; %1/access.log";
        QTest::newRow("Open, a rotated set with a stray")
            << IDC_OPEN << QStringList{"access.log", "access.log.1", "error.log"}
            << "%1/access.log; %1/access.log.1; %1/error.log";
        QTest::newRow("Browse, a name with \"; \"")
            << IDC_BROWSE << QStringList{"x; y.xml"} << "%1/x; y.xml";
    }
    void severalChosen() {
        QFETCH(int, button);
        QFETCH(QStringList, chosen);
        QFETCH(QString, field);
        QStringList paths;
        for (const QString& name : chosen)
            paths << TestPath(name);
        ChooserAnswer chooser(paths);
        Click(Dlg(), button);
        const int fieldId = button == IDC_OPEN ? IDC_SOURCE_LOG : IDC_XML_LOG;
        QCOMPARE(ControlText(Dlg(), fieldId), QString(field).replace("%1", TestFolder()));
    }

    // View Log opens the visitor log named in its field; an empty field is told, and so is a
    // desktop where no program opens XML files (the offscreen platform opens none).
    void viewLog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("programSet");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("empty field") << QString() << true << QStringList{kPathInvalid};
        QTest::newRow("a name with a space and a hash") << "my log #1.xml" << true << QStringList{};
        QTest::newRow("no program opens XML files")
            << "visitors.xml" << false
            << QStringList{"No program is set to open XML files, so \u201C%1\u201D cannot be "
                           "shown. Choose one in the desktop's settings."};
    }
    void viewLog() {
        QFETCH(QString, typed);
        QFETCH(bool, programSet);
        QFETCH(QStringList, messages);
        TypeInto(Dlg(), IDC_XML_LOG, typed.isEmpty() ? QString() : TestPath(typed));
        ModalAnswerer answerer;
        std::optional<UrlSpy> spy;
        if (programSet)
            spy.emplace();

        Click(Dlg(), IDC_VIEW_LOG);

        if (!typed.isEmpty())
            messages.replaceInStrings(QStringLiteral("%1"), TestPath(typed));
        QCOMPARE(answerer.Texts(), messages);
        if (spy)
            QCOMPARE(spy->opened,
                     typed.isEmpty() ? QStringList{} : QStringList{FileUrl(TestPath(typed))});
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A relative path is opened as the file it names in the current directory.
    void viewLogRelativePath() {
        TypeInto(Dlg(), IDC_XML_LOG, "visitors.xml");
        UrlSpy spy;
        Click(Dlg(), IDC_VIEW_LOG);
        QCOMPARE(spy.opened, QStringList{FileUrl(QDir::current().filePath("visitors.xml"))});
    }

    // Analize and View Log act on the visitor log the field shows, however it got there: typed
    // over an earlier one, chosen with Browse..., or written by a conversion.
    void actsOnThePathShown_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("how");
        for (const char* command : {"Analize", "View Log"})
            for (const char* how : {"typed", "Browse...", "Convert"})
                QTest::addRow("%s after %s", command, how) << QString(command) << QString(how);
    }
    void actsOnThePathShown() {
        QFETCH(QString, command);
        QFETCH(QString, how);
        const QString earlier = WriteTestFile(
            "earlier.xml", "<dataroot totalvisitors=\"9\" totalpages=\"9\" totalKB=\"9\"/>");
        const QString shown = TestPath("shown.xml");
        if (how != "Convert")
            WriteTestFile("shown.xml",
                          "<dataroot totalvisitors=\"3\" totalpages=\"5\" totalKB=\"8\"/>");
        ModalAnswerer answerer;
        UrlSpy spy;
        // The earlier file is the one a command took last.
        TypeInto(Dlg(), IDC_XML_LOG, earlier);
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);

        if (how == "typed") {
            TypeInto(Dlg(), IDC_XML_LOG, shown);
        } else if (how == "Browse...") {
            ChooserAnswer chooser(shown);
            Click(Dlg(), IDC_BROWSE);
        } else {
            TypeInto(Dlg(), IDC_SOURCE_LOG, WorkedExampleLog());
            TypeInto(Dlg(), IDC_OUTPUT_XML, shown);
            Click(Dlg(), IDC_CONVERT);
            QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
        }
        QCOMPARE(ControlText(Dlg(), IDC_XML_LOG), shown);
        // Something else on the total labels, so that only a new analysis can show 3, 5, 8.
        for (int nID : {IDC_TOTAL_VISITORS, IDC_TOTAL_PAGES, IDC_TOTAL_KB})
            Dlg().SetDlgItemText(nID, QStringLiteral("-"));

        if (command == "Analize") {
            Click(Dlg(), IDC_ANALIZE);
            QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
            QCOMPARE(ControlText(Dlg(), IDC_TOTAL_VISITORS), QStringLiteral("3"));
            QCOMPARE(ControlText(Dlg(), IDC_TOTAL_PAGES), QStringLiteral("5"));
            QCOMPARE(ControlText(Dlg(), IDC_TOTAL_KB), QStringLiteral("8"));
            QVERIFY(spy.opened.isEmpty());
        } else {
            Click(Dlg(), IDC_VIEW_LOG);
            QCOMPARE(spy.opened, QStringList{FileUrl(shown)});
        }
        const QStringList converted =
            how == "Convert" ? QStringList{"Apache Log Converted to XML!"} : QStringList{};
        QCOMPARE(answerer.Texts(), converted);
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
        const QString output = TestPath("visitors.xml");
        UrlSpy spy;
        int openedWhileBoxUp = -1;
        ModalAnswerer answerer([&](QWidget*) { openedWhileBoxUp = int(spy.opened.size()); });
        TypeInto(Dlg(), IDC_SOURCE_LOG, WorkedExampleLog());
        TypeInto(Dlg(), IDC_OUTPUT_XML, output);
        qobject_cast<QCheckBox*>(Dlg().GetDlgItem(IDC_SHOW_IN_BROWSER))->setChecked(showInBrowser);

        Click(Dlg(), IDC_CONVERT);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);

        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        QCOMPARE(openedWhileBoxUp, 0);
        const QStringList atCompletion =
            showInBrowser ? QStringList{FileUrl(output)} : QStringList{};
        QCOMPARE(spy.opened, atCompletion);
        QVERIFY(QFileInfo::exists(output));

        Click(Dlg(), IDC_VIEW_LOG);
        QCOMPARE(spy.opened, atCompletion + QStringList{FileUrl(output)});
        QCOMPARE(answerer.seen.size(), 1);
    }

    // Download Now! opens its address whatever the fields hold, also while converting.
    void downloadNow() {
        ConversionGate gate(Dlg());
        ModalAnswerer answerer;
        UrlSpy spy;

        Click(Dlg(), IDC_DOWNLOAD);
        TypeInto(Dlg(), IDC_SOURCE_LOG, WorkedExampleLog());
        TypeInto(Dlg(), IDC_OUTPUT_XML, TestPath("visitors.xml"));
        Click(Dlg(), IDC_CONVERT);
        QTRY_VERIFY(gate.Reached());
        Click(Dlg(), IDC_DOWNLOAD);

        const QString address = UrlSetting(DOWNLOAD_URL);
        QCOMPARE(spy.opened, (QStringList{address, address}));
        QVERIFY(answerer.seen.isEmpty());
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);
    }

    // A conversion saves to the output path stored when it completes, so a path chosen with
    // Save while it runs is the one written.
    void saveWhileConverting() {
        ConversionGate gate(Dlg(), CConversionJob::Checkpoint::Completing);
        ModalAnswerer answerer;
        TypeInto(Dlg(), IDC_SOURCE_LOG, WorkedExampleLog());
        TypeInto(Dlg(), IDC_OUTPUT_XML, TestPath("first.xml"));
        Click(Dlg(), IDC_CONVERT);
        QTRY_VERIFY_WITH_TIMEOUT(gate.Reached(), 20000);

        {
            ChooserAnswer chooser(TestPath("second.xml"));
            Click(Dlg(), IDC_SAVE);
        }
        gate.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsConverting(), 20000);

        QCOMPARE(answerer.Texts(), QStringList{"Apache Log Converted to XML!"});
        QVERIFY(QFileInfo::exists(TestPath("second.xml")));
        QVERIFY(!QFileInfo::exists(TestPath("first.xml")));
        QCOMPARE(ControlText(Dlg(), IDC_XML_LOG), TestPath("second.xml"));
    }
};

QTEST_MAIN(ConverterDlgFilesTest)
#include "ConverterDlgFilesTest.moc"
