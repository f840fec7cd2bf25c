// The visits window: its rows, sorting, copying, what it says when there is nothing to show,
// how the visitor list opens it, closing it while it reads, and who made each visit.

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Resource.h"
#include "app/common/ClassSources.h"
#include "app/dialog/ConverterDlg.h"
#include "app/options/ConversionChoices.h"
#include "app/visits/VisitsWindow.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ScopedVariable.h"

namespace {

using Rows = QList<QStringList>;

const QString kWorkedExample = QStringLiteral(TALLYVANE_TEST_DATA "/worked_example.xml");

// An agent the data set does not know: its visits are neither a person's nor a robot's.
const Rows kWorkedExampleRows{
    {"10/Oct/2000:13:55:36 -0700", "GET", "/index.html", "HTTP/1.0", "200", "", "Agent/1.0",
     "Other", "Other", "unidentified"},
    {"10/Oct/2000:14:00:00 -0700", "GET", "/b.html", "HTTP/1.0", "404", "", "Agent/1.0", "Other",
     "Other", "unidentified"},
};

const QString kClassesExample = QStringLiteral(TALLYVANE_TEST_DATA "/classes_example.xml");

// Dates in several zones and statuses of several lengths, so that text order is wrong for
// both; /2 and /4 are the same instant, /1 and /4 the same status.
const QByteArray kSortFixture = "<dataroot><visitor host=\"h\"><visits>"
                                "<visit date=\"10/Oct/2000:13:55:36 "
                                "-0700\"><request>/1</request><httpcode>404</httpcode></visit>"
                                "<visit date=\"10/Oct/2000:22:00:00 "
                                "+0200\"><request>/2</request><httpcode>1000</httpcode></visit>"
                                "<visit date=\"10/Oct/2000:21:00:00 "
                                "+0000\"><request>/3</request><httpcode>99</httpcode></visit>"
                                "<visit date=\"10/Oct/2000:20:00:00 "
                                "+0000\"><request>/4</request><httpcode>404</httpcode></visit>"
                                "</visits></visitor></dataroot>";

Rows TableRows(const QTableView& table) {
    Rows rows;
    const QAbstractItemModel* model = table.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

QStringList Column(const QTableView& table, int column) {
    QStringList cells;
    for (const QStringList& row : TableRows(table))
        cells << row[column];
    return cells;
}

void ClickHeading(QTableView& table, int column) {
    QHeaderView* header = table.horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
               header->height() / 2));
}

// The pipe opened for writing, once a reader has opened it; -1 when none did in time.
int OpenPipeWriter(const QString& fifo) {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            return writer;
        QTest::qWait(10);
    }
    return -1;
}

QStringList VisitsWindowTitles(const CConverterDlg& dlg) {
    QStringList titles;
    for (const CVisitsWindow* window : dlg.findChildren<CVisitsWindow*>())
        titles << window->windowTitle();
    return titles;
}

} // namespace

class VisitsWindowTest : public DialogFixture {
    Q_OBJECT

    // A visits window over the main window, once it has read.
    CVisitsWindow& Open(const QString& path, const QString& host) {
        auto* window = new CVisitsWindow(path.toStdString(), host.toStdString(), &Dlg());
        window->show();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!window->IsReading(), 20000); }();
        return *window;
    }

private slots:
    void workedExampleRows() {
        CVisitsWindow& window = Open(kWorkedExample, "10.0.0.1");
        QCOMPARE(window.windowTitle(), QStringLiteral("Visits of 10.0.0.1"));
        QVERIFY(window.isWindow());
        QCOMPARE(window.parentWidget(), static_cast<QWidget*>(&Dlg()));
        QCOMPARE(TableRows(*window.Table()), kWorkedExampleRows);
        QCOMPARE(window.StatusText(), QStringLiteral("2 visits"));
        QStringList headings;
        for (int column = 0; column < window.Table()->model()->columnCount(); ++column)
            headings << window.Table()->model()->headerData(column, Qt::Horizontal).toString();
        // No country database: no Country column.
        QCOMPARE(headings, QStringList({"Date", "Method", "Request", "HTTP Version", "Status",
                                        "Referrer", "Agent", "Browser", "System", "Robot"}));
        // Shown after the classes, which would otherwise stand beyond a long agent.
        const QHeaderView* header = window.Table()->horizontalHeader();
        QCOMPARE(header->visualIndex(6), header->count() - 1);
    }

    // The class columns after a visit's own: a first fetch of /robots.txt is a robot's whatever
    // the agent, the next visit of the same browser a person's, an empty agent neither; the
    // country is the host's, for every visit.
    void classColumns_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<Rows>("classes"); // Browser, System, Robot[, Country]
        QTest::newRow("robots.txt, then a page")
            << "192.0.2.50" << true
            << Rows{{"Firefox", "Ubuntu", "robot", "DE Germany"},
                    {"Firefox", "Ubuntu", "person", "DE Germany"}};
        QTest::newRow("a browser, then an empty agent")
            << "2001:db8::30" << true
            << Rows{{"Firefox", "Ubuntu", "person", "JP Japan"},
                    {"Other", "Other", "unidentified", "JP Japan"}};
        QTest::newRow("a crawler without a database")
            << "192.0.2.10" << false
            << Rows{{"Googlebot", "Other", "robot"}, {"Googlebot", "Other", "robot"}};
        QTest::newRow("an address the database places nowhere")
            << "203.0.113.40" << true << Rows{{"Other", "Other", "unidentified", ""}};
    }
    void classColumns() {
        QFETCH(QString, host);
        QFETCH(bool, withDatabase);
        QFETCH(Rows, classes);
        const ScopedVariable database(
            "TALLYVANE_GEO_DB", withDatabase ? TALLYVANE_TEST_DATA "/geo/test-country.mmdb" : "");
        CVisitsWindow& window = Open(kClassesExample, host);
        QCOMPARE(window.Table()->model()->rowCount(), classes.size());
        Rows shown;
        for (const QStringList& row : TableRows(*window.Table()))
            shown << row.mid(7);
        QCOMPARE(shown, classes);
        if (withDatabase)
            QCOMPARE(window.Table()->model()->headerData(10, Qt::Horizontal).toString(),
                     QStringLiteral("Country"));
        // The classes sort as text, like the other columns.
        ClickHeading(*window.Table(), 9);
        QCOMPARE(Column(*window.Table(), 9).size(), classes.size());
    }

    // A data set or database that cannot be read is named under the visits, which show all the
    // same.
    void unreadableClassSources_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("warning");
        QTest::newRow("agent data set")
            << QByteArray("TALLYVANE_UAP_REGEXES") << "cannot read the agent data set '%1'";
        QTest::newRow("country database") << QByteArray("TALLYVANE_GEO_DB") << "%1";
    }
    void unreadableClassSources() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, warning);
        const QString damaged = WriteTestFile("damaged", "not what it should be");
        const ScopedVariable source(variable.constData(), damaged.toLocal8Bit());
        CVisitsWindow& window = Open(kClassesExample, "192.0.2.50");
        QCOMPARE(window.Table()->model()->rowCount(), 2);
        const QStringList lines = window.StatusText().split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("2 visits"));
        QVERIFY2(lines[1].startsWith("Warning: ") && lines[1].contains(warning.arg(damaged)),
                 qPrintable(lines[1]));
    }

    // The country database chosen in Options comes before the one TALLYVANE_GEO_DB names; with
    // neither, the usual folders are searched.
    void countryDatabaseChosenInOptions_data() {
        QTest::addColumn<QString>("chosen"); // "countries", "damaged" or none
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("used");
        QTest::newRow("chosen") << "countries"
                                << ""
                                << "countries";
        QTest::newRow("chosen before the variable") << "countries"
                                                    << "damaged"
                                                    << "countries";
        QTest::newRow("a damaged one chosen") << "damaged"
                                              << "countries"
                                              << "damaged";
        QTest::newRow("the variable without a choice") << ""
                                                       << "countries"
                                                       << "countries";
        QTest::newRow("the usual folders") << ""
                                           << ""
                                           << "";
    }
    void countryDatabaseChosenInOptions() {
        QFETCH(QString, chosen);
        QFETCH(QString, variable);
        QFETCH(QString, used);
        const QString damaged = WriteTestFile("damaged", "not what it should be");
        const auto file = [&](const QString& name) {
            return name == "countries"
                       ? QStringLiteral(TALLYVANE_TEST_DATA "/geo/test-country.mmdb")
                   : name == "damaged" ? damaged
                                       : QString();
        };
        ConversionChoices choices;
        choices.strCountryDatabase = file(chosen).toStdString();
        RememberConversionChoices(choices);
        const ScopedVariable database("TALLYVANE_GEO_DB", file(variable).toLocal8Bit());
        const std::optional<std::filesystem::path> expected =
            used.isEmpty() ? std::nullopt
                           : std::optional<std::filesystem::path>(file(used).toStdString());
        QVERIFY(WindowCountryDatabaseFile() == expected);
        // What the usual folders hold is the machine's.
        if (used.isEmpty())
            return;
        CVisitsWindow& window = Open(kClassesExample, "192.0.2.50");
        const bool countries = used == "countries";
        QCOMPARE(window.Table()->model()->columnCount(), countries ? 11 : 10);
        if (countries)
            QCOMPARE(Column(*window.Table(), 10), QStringList({"DE Germany", "DE Germany"}));
        QCOMPARE(window.StatusText().contains(damaged), !countries);
    }

    void sorting_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("file order until a click") << 0 << 0 << QStringList{"/1", "/2", "/3", "/4"};
        QTest::newRow("dates as instants, equal ones in file order")
            << 0 << 1 << QStringList{"/2", "/4", "/1", "/3"};
        QTest::newRow("dates reversed") << 0 << 2 << QStringList{"/3", "/1", "/2", "/4"};
        QTest::newRow("status as a number") << 4 << 1 << QStringList{"/3", "/1", "/4", "/2"};
        QTest::newRow("status reversed, equal ones in file order")
            << 4 << 2 << QStringList{"/2", "/1", "/4", "/3"};
        QTest::newRow("request as text") << 2 << 2 << QStringList{"/4", "/3", "/2", "/1"};
    }
    void sorting() {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QStringList, requests);
        CVisitsWindow& window = Open(WriteTestFile("sort.xml", kSortFixture), "h");
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < clicks; ++i)
            ClickHeading(*window.Table(), column);
        QCOMPARE(Column(*window.Table(), 2), requests);
        const QHeaderView* header = window.Table()->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), clicks ? column : -1);
    }

    void copying() {
        CVisitsWindow& window = Open(kWorkedExample, "10.0.0.1");
        window.Table()->selectRow(1);
        window.OnCopy();
        QCOMPARE(
            QApplication::clipboard()->text(),
            QStringLiteral("10/Oct/2000:14:00:00 -0700\tGET\t/b.html\tHTTP/1.0\t404\t\tAgent/1.0"
                           "\tOther\tOther\tunidentified\n"));
        // Copy All takes the rows as shown, sorted here by status, newest first, with the
        // classes' columns after the visit's own.
        ClickHeading(*window.Table(), 4);
        ClickHeading(*window.Table(), 4);
        window.OnCopyAll();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral(
                     "Date\tMethod\tRequest\tHTTP Version\tStatus\tReferrer\tAgent\tBrowser\t"
                     "System\tRobot\n"
                     "10/Oct/2000:14:00:00 -0700\tGET\t/b.html\tHTTP/1.0\t404\t\tAgent/1.0"
                     "\tOther\tOther\tunidentified\n"
                     "10/Oct/2000:13:55:36 -0700\tGET\t/index.html\tHTTP/1.0\t200\t\tAgent/1.0"
                     "\tOther\tOther\tunidentified\n"));
        // A tab in a value (a hand-edited file) must not split the row into more cells.
        CVisitsWindow& edited = Open(
            WriteTestFile("tab.xml",
                          "<dataroot><visitor host=\"h\"><visits><visit date=\"d\"><agent>a&#9;b"
                          "</agent></visit></visits></visitor></dataroot>"),
            "h");
        edited.Table()->selectRow(0);
        edited.OnCopy();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("d\t\t\t\t\t\ta\\x09b\tOther\tOther\tunidentified\n"));
    }

    // Ctrl+C copies what the menu's Copy does, which shows the key, as in the visitor list.
    void copyKeyAsTheMenu() {
        CVisitsWindow& window = Open(kWorkedExample, "10.0.0.1");
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTableView* table = window.Table();
        table->selectRow(1);
        // The menu runs its own loop: Copy is chosen from a timer.
        QStringList entries;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                const bool keyShown =
                    !action->shortcut().isEmpty() && action->isShortcutVisibleInContextMenu();
                entries << action->text() + (keyShown ? "\t" + action->shortcut().toString() : "");
                if (action->text() == "&Copy")
                    action->trigger();
            }
            menu->close();
            chooser.stop();
        });
        chooser.start(10);
        const QPoint cell = table->visualRect(table->model()->index(1, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell,
                                table->viewport()->mapToGlobal(cell));
        QApplication::sendEvent(table->viewport(), &event);
        QTRY_COMPARE(entries, QStringList({"&Copy\tCtrl+C", "Copy &All"}));
        const QString menuCopy = QApplication::clipboard()->text();
        QCOMPARE(
            menuCopy,
            QStringLiteral("10/Oct/2000:14:00:00 -0700\tGET\t/b.html\tHTTP/1.0\t404\t\tAgent/1.0"
                           "\tOther\tOther\tunidentified\n"));

        QApplication::clipboard()->clear();
        table->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(table));
        QTest::keySequence(table, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), menuCopy);
    }

    void nothingToShow_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("status");
        QTest::newRow("host not in the file")
            << QByteArray("<dataroot><visitor host=\"a\"/></dataroot>") << "b"
            << "Host 'b' is not in the visitor log \u201C%1\u201D.";
        QTest::newRow("no visits")
            << QByteArray("<dataroot><visitor host=\"a\"/></dataroot>") << "a"
            << "0 visits";
        QTest::newRow("no dataroot") << QByteArray("<html/>") << "a"
                                     << "Cannot load the visitor log \u201C%1\u201D: it is not a "
                                        "visitor log (its root element is <html>).";
        QTest::newRow("broken file") << QByteArray("<dataroot>") << "a"
                                     << "Cannot load the visitor log \u201C%1\u201D: ";
    }
    void nothingToShow() {
        QFETCH(QByteArray, xml);
        QFETCH(QString, host);
        QFETCH(QString, status);
        const QString path = WriteTestFile("visitors.xml", xml);
        CVisitsWindow& window = Open(path, host);
        QVERIFY2(window.StatusText().startsWith(status.replace("%1", path)),
                 qPrintable(window.StatusText()));
        QCOMPARE(window.Table()->model()->rowCount(), 0);
    }

    void opensFromTheList_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Show Visits") << "Show Visits";
    }
    void opensFromTheList() {
        QFETCH(QString, how);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        const QString path = WriteTestFile("visitors.xml", QByteArray(R"(<dataroot>
            <visitor host="10.0.0.1"><visits><visit date="d1"/></visits></visitor>
            <visitor host="10.0.0.2"><visits><visit date="d2"/><visit date="d3"/></visits></visitor>
            </dataroot>)"));
        TypeInto(Dlg(), IDC_XML_LOG, path);
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
        // The field no longer names the file listed: the visits still come from the list's.
        TypeInto(Dlg(), IDC_XML_LOG, TestPath("other.xml"));
        QTableView* list = DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST);
        list->selectRow(1);
        const QRect cell = list->visualRect(list->model()->index(1, 0));
        if (how == "double-click") {
            // The first click of a double-click selects the row.
            list->clearSelection();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (how == "Enter") {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // The menu runs its own loop: its entry is chosen from a timer, and any other
            // popup is closed, so that nothing waits for a user.
            QTimer chooser;
            connect(&chooser, &QTimer::timeout, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction* action : menu->actions())
                    if (action->text() == "Show &Visits" && action->isEnabled())
                        action->trigger();
                menu->close();
            });
            chooser.start(10);
            QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                    list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &event);
        }
        QTRY_COMPARE(VisitsWindowTitles(Dlg()), QStringList{"Visits of 10.0.0.2"});
        auto* window = Dlg().findChild<CVisitsWindow*>();
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsReading(), 20000);
        QCOMPARE(Column(*window->Table(), 0), QStringList({"d2", "d3"}));
        QVERIFY(window->isVisible());
    }

    // Several windows at once, each closed on its own and then deleted.
    void severalWindows() {
        CVisitsWindow& first = Open(kWorkedExample, "10.0.0.1");
        CVisitsWindow& second = Open(kWorkedExample, "10.0.0.2");
        QCOMPARE(VisitsWindowTitles(Dlg()).size(), 2);
        QPointer<CVisitsWindow> closed(&first);
        first.close();
        QTRY_VERIFY(closed.isNull());
        QCOMPARE(VisitsWindowTitles(Dlg()), QStringList{"Visits of 10.0.0.2"});
        QVERIFY(second.isVisible());
    }

    // The reading waits on a pipe that the test fills only after the window was closed: the
    // window goes at once, the interface goes on, and the window is deleted once the read ends.
    void closeWhileReading() {
        const QString fifo = TestPath("visitors.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        auto* window = new CVisitsWindow(fifo.toStdString(), "10.0.0.1", &Dlg());
        QPointer<CVisitsWindow> watched(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->StatusText(), QStringLiteral("Reading..."));
        QVERIFY(window->IsReading());
        window->close();
        QVERIFY(!window->isVisible());
        QTest::qWait(50);
        QVERIFY(!watched.isNull());

        const int writer = OpenPipeWriter(fifo);
        QVERIFY(writer >= 0);
        QFile source(kWorkedExample);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        QCOMPARE(::write(writer, bytes.constData(), static_cast<size_t>(bytes.size())),
                 static_cast<ssize_t>(bytes.size()));
        ::close(writer);
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 20000);
        QVERIFY(Dlg().isVisible());
    }

    // The main window goes while a visits window still reads: it waits for the read.
    void mainWindowClosedWhileReading() {
        const QString fifo = TestPath("visitors.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        (new CVisitsWindow(fifo.toStdString(), "10.0.0.1", &Dlg()))->show();
        const int writer = OpenPipeWriter(fifo);
        QVERIFY(writer >= 0);
        // The pipe ends half-way, most likely after the window began to go: the read ends
        // with a fault either way.
        std::thread feeder([writer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const char partial[] = "<dataroot><visitor host=\"10.0.0.1\">";
            if (::write(writer, partial, sizeof partial - 1) < 0)
                qWarning("the pipe took nothing");
            ::close(writer);
        });
        DestroyDialog();
        feeder.join();
    }
};

QTEST_MAIN(VisitsWindowTest)
#include "VisitsWindowTest.moc"
