// The visitor list beyond showing rows: sorting by a heading, file order again, the host filter,
// the heading's count of hosts, copying, the CSV export and Hide Robots.

#include <QtTest>

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <memory>

#include "Resource.h"
#include "app/list/VisitorListCommands.h"
#include "dialogkit/FileChooser.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"
#include "support/ScopedVariable.h"

namespace {

// Four visitors, in file order b, A, c, a; totals that are not the rows' sums, so that a total
// computed from the shown rows would show.
const char kVisitorLog[] =
    "<dataroot totalvisitors=\"10\" totalpages=\"20\" totalKB=\"30\">"
    "<visitor host=\"b.example\" visits=\"9\" pages=\"2\" bytes=\"100\"><visits>"
    "<visit date=\"10/Oct/2000:22:00:00 +0200\"/></visits></visitor>"
    "<visitor host=\"A.example\" visits=\"10\" pages=\"2\" bytes=\"9\"><visits>"
    "<visit date=\"10/Oct/2000:13:55:36 -0700\"/></visits></visitor>"
    "<visitor host=\"c.other\" visits=\"\" pages=\"1\" bytes=\"9223372036854775807\"/>"
    "<visitor host=\"a.example\" visits=\"1\" pages=\"2\" bytes=\"20\"><visits>"
    "<visit date=\"09/Oct/2000:23:00:00 +0000\"/></visits></visitor>"
    "</dataroot>";

const QStringList kFileOrder{"b.example", "A.example", "c.other", "a.example"};

QStringList ShownHosts(const CConverterDlg& dlg) {
    QStringList hosts;
    const QAbstractItemModel* model = DlgItem<QTableView>(dlg, IDC_VISITOR_LIST)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        hosts << model->index(row, 0).data().toString();
    return hosts;
}

QStringList Totals(const CConverterDlg& dlg) {
    return {ControlText(dlg, IDC_TOTAL_VISITORS), ControlText(dlg, IDC_TOTAL_PAGES),
            ControlText(dlg, IDC_TOTAL_KB)};
}

void ClickHeading(CConverterDlg& dlg, int column) {
    QHeaderView* header = DlgItem<QTableView>(dlg, IDC_VISITOR_LIST)->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// Triggers the entry of menu whose text, without its accelerator mark, is text.
void Choose(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text().remove('&') == text) {
            QVERIFY2(action->isEnabled(), qPrintable(text + " is disabled"));
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable("no menu entry " + text));
}

// The entry of menu whose text, without its accelerator mark, is text; none when there is none.
QAction* Entry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text().remove('&') == text)
            return action;
    return nullptr;
}

QWidget* FilterBar(const CConverterDlg& dlg) {
    return dlg.findChild<QWidget*>(QStringLiteral("visitorFilter"));
}

QLineEdit* FilterField(const CConverterDlg& dlg) {
    return dlg.findChild<QLineEdit*>(QStringLiteral("visitorFilterField"));
}

QString FilterCount(const CConverterDlg& dlg) {
    return dlg.findChild<QLabel*>(QStringLiteral("visitorFilterCount"))->text();
}

// Sixty hosts, host00.example to host59.example in file order: many more than the list shows
// at once.
QByteArray ManyHostsLog() {
    QByteArray xml = "<dataroot>";
    for (int i = 0; i < 60; ++i)
        xml += QStringLiteral("<visitor host=\"host%1.example\" visits=\"1\" pages=\"1\" "
                              "bytes=\"1\"/>")
                   .arg(i, 2, 10, QChar('0'))
                   .toLatin1();
    return xml + "</dataroot>";
}

int RowOf(const QTableView& list, const QString& host) {
    const QModelIndexList found =
        list.model()->match(list.model()->index(0, 0), Qt::DisplayRole, host, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.front().row();
}

// Where a row of the list is, in the list's own coordinates, which the filter bar's geometry
// is given in.
QRect RowRect(const QTableView& list, int row) {
    return list.visualRect(list.model()->index(row, 0)).translated(list.viewport()->pos());
}

} // namespace

class VisitorListTest : public DialogFixture {
    Q_OBJECT

    CVisitorListCommands& Commands() { return *Dlg().findChild<CVisitorListCommands*>(); }

    void ShowVisitorLog() {
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        TypeInto(Dlg(), IDC_XML_LOG, WriteTestFile("visitors.xml", kVisitorLog));
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
        QCOMPARE(ShownHosts(Dlg()), kFileOrder);
    }

    QTableView& ShowManyHosts() {
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
            TypeInto(Dlg(), IDC_XML_LOG, WriteTestFile("many.xml", ManyHostsLog()));
            Click(Dlg(), IDC_ANALIZE);
            QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
            QCOMPARE(ShownHosts(Dlg()).size(), 60);
        }();
        return *DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST);
    }

private slots:
    // A first click sorts in the column's first direction (the largest numbers first), the
    // second reverses it; the indicator shows which.
    void headingClick_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<Qt::SortOrder>("firstOrder");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("IP address, as text")
            << 0 << QStringList{"A.example", "a.example", "b.example", "c.other"}
            << Qt::AscendingOrder << QStringList{"c.other", "b.example", "a.example", "A.example"};
        QTest::newRow("Visits, an empty cell below every number")
            << 1 << QStringList{"A.example", "b.example", "a.example", "c.other"}
            << Qt::DescendingOrder << QStringList{"c.other", "a.example", "b.example", "A.example"};
        QTest::newRow("Page Views, equal values in file order both ways")
            << 2 << QStringList{"b.example", "A.example", "a.example", "c.other"}
            << Qt::DescendingOrder << QStringList{"c.other", "b.example", "A.example", "a.example"};
        QTest::newRow("Bytes transfered, 64-bit")
            << 3 << QStringList{"c.other", "b.example", "a.example", "A.example"}
            << Qt::DescendingOrder << QStringList{"A.example", "a.example", "b.example", "c.other"};
        QTest::newRow("First Visit, as instants in their zones")
            << 4 << QStringList{"c.other", "a.example", "b.example", "A.example"}
            << Qt::AscendingOrder << QStringList{"A.example", "b.example", "a.example", "c.other"};
    }
    void headingClick() {
        QFETCH(int, column);
        QFETCH(QStringList, first);
        QFETCH(Qt::SortOrder, firstOrder);
        QFETCH(QStringList, second);
        ShowVisitorLog();
        QHeaderView* header = DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), -1);

        ClickHeading(Dlg(), column);
        QCOMPARE(ShownHosts(Dlg()), first);
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(header->sortIndicatorOrder(), firstOrder);

        ClickHeading(Dlg(), column);
        QCOMPARE(ShownHosts(Dlg()), second);
        QVERIFY(header->sortIndicatorOrder() != firstOrder);
        QCOMPARE(Totals(Dlg()), QStringList({"10", "20", "30"}));
    }

    // "Sort by file order" brings back the order of the file and clears the indicator; in file
    // order it has nothing to do.
    void fileOrder() {
        ShowVisitorLog();
        QVERIFY(!Commands().CreateHeadingMenu()->actions().front()->isEnabled());
        ClickHeading(Dlg(), 3);
        QVERIFY(ShownHosts(Dlg()) != kFileOrder);

        Choose(*Commands().CreateHeadingMenu(), "Sort by file order");
        QCOMPARE(ShownHosts(Dlg()), kFileOrder);
        QCOMPARE(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)
                     ->horizontalHeader()
                     ->sortIndicatorSection(),
                 -1);
    }

    // The selected visitor stays selected wherever a sort moves it.
    void selectionFollowsSort() {
        ShowVisitorLog();
        DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->selectRow(3); // a.example
        ClickHeading(Dlg(), 1);
        const QModelIndexList selected =
            DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.front().data().toString(), QStringLiteral("a.example"));
    }

    // The headings tell the number of hosts, which Total Visitors (visits) is not.
    void hostCountInHeadingTooltip() {
        ShowVisitorLog();
        QCOMPARE(
            DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)
                ->model()
                ->headerData(2, Qt::Horizontal, Qt::ToolTipRole),
            QVariant(QStringLiteral("4 hosts in the file; Total Visitors counts their visits")));
    }

    // Ctrl+F, or typing while the list has the focus, opens the filter over the list; Escape
    // empties and hides it. The totals stay the whole file's.
    void filter_data() {
        QTest::addColumn<bool>("byTyping");
        QTest::newRow("Ctrl+F") << false;
        QTest::newRow("typing in the list") << true;
    }
    void filter() {
        QFETCH(bool, byTyping);
        ShowVisitorLog();
        QVERIFY(!FilterBar(Dlg())->isVisible());
        DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)));

        if (byTyping) {
            QTest::keyClicks(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST), QStringLiteral("E"));
        } else {
            QTest::keyClick(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST), Qt::Key_F,
                            Qt::ControlModifier);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FilterField(Dlg())));
            QTest::keyClicks(FilterField(Dlg()), QStringLiteral("E"));
        }
        QVERIFY(FilterBar(Dlg())->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FilterField(Dlg())));
        QTest::keyClicks(FilterField(Dlg()), QStringLiteral("XAMPLE"));
        QCOMPARE(FilterField(Dlg())->text(), QStringLiteral("EXAMPLE"));
        QCOMPARE(ShownHosts(Dlg()), QStringList({"b.example", "A.example", "a.example"}));
        QCOMPARE(FilterCount(Dlg()), QStringLiteral("3 of 4 hosts"));
        QCOMPARE(Totals(Dlg()), QStringList({"10", "20", "30"}));
        // The bar lies in the list's bottom edge, below its rows.
        const QRect bar = FilterBar(Dlg())->geometry();
        QVERIFY(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->rect().contains(bar));
        QVERIFY(
            !bar.intersects(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->viewport()->geometry()));

        QTest::keyClick(FilterField(Dlg()), Qt::Key_Escape);
        QVERIFY(!FilterBar(Dlg())->isVisible());
        QCOMPARE(ShownHosts(Dlg()), kFileOrder);
        QVERIFY(Dlg().isVisible());
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)));
    }

    // A filter keeps the sort; a second filter text starts from all rows again; Enter in the
    // field goes back to the list instead of pressing the default button.
    void filterKeepsSortAndEnterReturnsToList() {
        ShowVisitorLog();
        ClickHeading(Dlg(), 3);
        Commands().OpenFilter(QStringLiteral("a.ex"));
        QCOMPARE(ShownHosts(Dlg()), QStringList({"a.example", "A.example"}));
        FilterField(Dlg())->setText(QStringLiteral("nowhere"));
        QCOMPARE(ShownHosts(Dlg()), QStringList());
        QCOMPARE(FilterCount(Dlg()), QStringLiteral("0 of 4 hosts"));
        FilterField(Dlg())->setText(QStringLiteral("OTHER"));
        QCOMPARE(ShownHosts(Dlg()), QStringList({"c.other"}));

        ModalAnswerer answerer;
        QTest::keyClick(FilterField(Dlg()), Qt::Key_Return);
        QVERIFY(!Dlg().IsAnalyzing());
        QCOMPARE(ShownHosts(Dlg()), QStringList({"c.other"}));
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)));
        QCOMPARE(answerer.Texts(), QStringList());
    }

    // Analize again: the new rows come in file order, unfiltered.
    void analyzeAgainStartsInFileOrder() {
        ShowVisitorLog();
        ClickHeading(Dlg(), 0);
        Commands().OpenFilter(QStringLiteral("a"));
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
        QCOMPARE(ShownHosts(Dlg()), kFileOrder);
        QCOMPARE(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)
                     ->horizontalHeader()
                     ->sortIndicatorSection(),
                 -1);
        QVERIFY(!FilterBar(Dlg())->isVisible());
    }

    // Copy takes the selected row, Copy All every shown row under the headings, both as
    // tab-separated lines.
    void copy() {
        ShowVisitorLog();
        QVERIFY(!Commands().CreateListMenu()->actions().front()->isEnabled());
        ClickHeading(Dlg(), 1);
        DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->selectRow(0);
        Choose(*Commands().CreateListMenu(), "Copy");
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("A.example\t10\t2\t9\t10/Oct/2000:13:55:36 -0700\n"));

        Commands().OpenFilter(QStringLiteral("b."));
        Choose(*Commands().CreateListMenu(), "Copy All");
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("IP address\tVisits\tPage Views\tBytes transfered\tFirst Visit\n"
                                "b.example\t9\t2\t100\t10/Oct/2000:22:00:00 +0200\n"));
    }

    // Ctrl+C in the list copies what the menu's Copy does, the whole selected row, and the menu
    // shows the key.
    void copyKey() {
        ShowVisitorLog();
        QTableView* list = DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST);
        list->selectRow(1);
        std::unique_ptr<QMenu> menu = Commands().CreateListMenu();
        const QList<QAction*> entries = menu->actions();
        const auto copy = std::find_if(entries.begin(), entries.end(),
                                       [](QAction* entry) { return entry->text() == "&Copy"; });
        QVERIFY(copy != entries.end());
        QCOMPARE((*copy)->shortcut(), QKeySequence(QKeySequence::Copy));
        QVERIFY((*copy)->isShortcutVisibleInContextMenu());
        (*copy)->trigger();
        const QString menuCopy = QApplication::clipboard()->text();
        QCOMPARE(menuCopy, QStringLiteral("A.example\t10\t2\t9\t10/Oct/2000:13:55:36 -0700\n"));

        QApplication::clipboard()->clear();
        list->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QTest::keySequence(list, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), menuCopy);
    }

    // Escape in the filter field shows every row again with the host the user chose still
    // selected, and in sight, even when the filter hid it for a while.
    void escapeKeepsTheSelectedHost_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("chosenWhileFiltered"); // empty for none
        QTest::addColumn<QString>("selected");
        QTest::newRow("host shown by the filter") << "host5"
                                                  << ""
                                                  << "host50.example";
        QTest::newRow("host hidden by the filter") << "host1"
                                                   << ""
                                                   << "host50.example";
        QTest::newRow("another host chosen in the filter") << "host1"
                                                           << "host12.example"
                                                           << "host12.example";
    }
    void escapeKeepsTheSelectedHost() {
        QFETCH(QString, filter);
        QFETCH(QString, chosenWhileFiltered);
        QFETCH(QString, selected);
        QTableView& list = ShowManyHosts();
        list.setFocus();
        list.selectRow(RowOf(list, "host50.example"));
        QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FilterField(Dlg())));
        QTest::keyClicks(FilterField(Dlg()), filter);
        if (!chosenWhileFiltered.isEmpty())
            list.selectRow(RowOf(list, chosenWhileFiltered));
        FilterField(Dlg())->setFocus();

        QTest::keyClick(FilterField(Dlg()), Qt::Key_Escape);
        QVERIFY(!FilterBar(Dlg())->isVisible());
        QCOMPARE(ShownHosts(Dlg()).size(), 60);
        const QModelIndexList rows = list.selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().data().toString(), selected);
        QCOMPARE(list.currentIndex().row(), rows.front().row());
        QVERIFY(list.viewport()->geometry().contains(RowRect(list, rows.front().row())));
    }

    // With the filter bar open the list keeps its size, and no row is ever behind the bar: the
    // current one stays above it, and the last one can be scrolled above it.
    void filterBarHidesNoRow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("current row at the bottom when the bar opens") << "opened over it";
        QTest::newRow("Ctrl+End in the list after typing a filter") << "End";
        QTest::newRow("scrolled to the end") << "scrolled";
    }
    void filterBarHidesNoRow() {
        QFETCH(QString, how);
        QTableView& list = ShowManyHosts();
        const QRect listGeometry = list.geometry();
        list.setFocus();
        int row = 0;
        if (how == "opened over it") {
            // The last row wholly in sight, which the bar would cover.
            row = list.rowAt(list.viewport()->height() - 1) - 1;
            list.selectRow(row);
            QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
        } else if (how == "End") {
            QTest::keyClicks(&list, QStringLiteral("host"));
            QTest::keyClick(FilterField(Dlg()), Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&list));
            QTest::keyClick(&list, Qt::Key_End, Qt::ControlModifier);
            row = list.currentIndex().row();
            QCOMPARE(row, 59);
        } else {
            QTest::keyClicks(&list, QStringLiteral("host"));
            list.scrollToBottom();
            row = 59;
        }
        QVERIFY(FilterBar(Dlg())->isVisible());
        // What the list does once the rows a letter typed leaves are known.
        list.doItemsLayout();
        if (how == "scrolled")
            list.scrollToBottom();

        QCOMPARE(list.geometry(), listGeometry);
        const QRect bar = FilterBar(Dlg())->geometry();
        QVERIFY(list.rect().contains(bar));
        const QRect rowRect = RowRect(list, row);
        QVERIFY2(!rowRect.intersects(bar), qPrintable(QStringLiteral("row %1 at y %2-%3, bar at %4")
                                                          .arg(row)
                                                          .arg(rowRect.top())
                                                          .arg(rowRect.bottom())
                                                          .arg(bar.top())));
        QVERIFY(list.viewport()->geometry().contains(rowRect));
    }

    // Export as CSV offers a name beside the visitor log the list shows, and writes the shown
    // rows, in the shown order, in the command line's form, to the file chosen; a ".csv" suffix
    // is asked for.
    void exportCsv() {
        ShowVisitorLog();
        // The field may name another file by now; the name follows the log the list shows.
        TypeInto(Dlg(), IDC_XML_LOG, TestPath("site/2024.access.xml"));
        ClickHeading(Dlg(), 3);
        Commands().OpenFilter(QStringLiteral("example"));
        const QString path = TestPath("visitors.csv");
        FileDialogRequest asked{};
        const FileChooserHandler previous = SetFileChooserHandler(
            [&](QWidget*, const FileDialogRequest& request) -> std::optional<QStringList> {
                asked = request;
                return QStringList{path};
            });
        Choose(*Commands().CreateListMenu(), "Export as CSV...");
        SetFileChooserHandler(previous);

        QCOMPARE(asked.mode, FileDialogMode::Save);
        QCOMPARE(asked.defaultSuffix, QStringLiteral("csv"));
        QCOMPARE(QDir(asked.startFolder).filePath(asked.proposedName), TestPath("visitors.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("IP address,Visits,Page Views,Bytes transfered,First Visit\r\n"
                            "b.example,9,2,100,10/Oct/2000:22:00:00 +0200\r\n"
                            "a.example,1,2,20,09/Oct/2000:23:00:00 +0000\r\n"
                            "A.example,10,2,9,10/Oct/2000:13:55:36 -0700\r\n"));
    }

    // A file that cannot be written is told in one sentence that names it and the reason.
    void exportFailure() {
        ShowVisitorLog();
        const QString folder = TestPath("missing");
        const QString path = folder + "/visitors.csv";
        const FileChooserHandler previous = SetFileChooserHandler(
            [&](QWidget*, const FileDialogRequest&) -> std::optional<QStringList> {
                return QStringList{path};
            });
        ModalAnswerer answerer;
        Choose(*Commands().CreateListMenu(), "Export as CSV...");
        SetFileChooserHandler(previous);
        QCOMPARE(answerer.Texts(), QStringList({"Cannot write the CSV file \u201C" + path +
                                                "\u201D: the folder \u201C" + folder +
                                                "\u201D: No such file or directory."}));
    }

    // Robots in all their visits go, mixed ones stay; the count says how many went, with or
    // without a filter text, and the totals stay the file's.
    void hideRobots_data() {
        QTest::addColumn<QString>("filterText");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("count");
        QTest::newRow("every host")
            << QString() << QStringList{"2001:db8::30", "203.0.113.40", "192.0.2.50"}
            << "3 hosts, 2 robots hidden";
        QTest::newRow("filtered") << "192.0" << QStringList{"192.0.2.50"}
                                  << "1 of 5 hosts, 1 robot hidden";
    }
    void hideRobots() {
        QFETCH(QString, filterText);
        QFETCH(QStringList, shown);
        QFETCH(QString, count);
        const QStringList all{"192.0.2.10", "198.51.100.20", "2001:db8::30", "203.0.113.40",
                              "192.0.2.50"};
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        TypeInto(Dlg(), IDC_XML_LOG, TALLYVANE_TEST_DATA "/classes_example.xml");
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
        QCOMPARE(ShownHosts(Dlg()), all);
        if (!filterText.isEmpty())
            Commands().OpenFilter(filterText);

        std::unique_ptr<QMenu> menu = Commands().CreateListMenu();
        Choose(*menu, "Hide Robots");
        QCOMPARE(ShownHosts(Dlg()), shown);
        QVERIFY(FilterBar(Dlg())->isVisible());
        QCOMPARE(FilterCount(Dlg()), count);
        QCOMPARE(Totals(Dlg()), QStringList({"5", "9", "12"}));
        menu = Commands().CreateListMenu();
        QAction* hide = Entry(*menu, "Hide Robots");
        QVERIFY(hide);
        QVERIFY(hide->isChecked());

        // Escape takes the text only: the count of hidden robots stays in sight.
        QTest::keyClick(FilterField(Dlg()), Qt::Key_Escape);
        QVERIFY(FilterBar(Dlg())->isVisible());
        QCOMPARE(FilterCount(Dlg()), QStringLiteral("3 hosts, 2 robots hidden"));

        Choose(*menu, "Hide Robots");
        QCOMPARE(ShownHosts(Dlg()), all);
        QVERIFY(!FilterBar(Dlg())->isVisible());
    }

    // Until a file is listed there are no robots to hide.
    void hideRobotsNeedsRows() {
        std::unique_ptr<QMenu> menu = Commands().CreateListMenu();
        QAction* hide = Entry(*menu, "Hide Robots");
        QVERIFY(hide);
        QVERIFY(hide->isCheckable());
        QVERIFY(!hide->isEnabled());
    }

    // A data set that cannot be read is told once, naming it; the list shows the rows all the
    // same, and robots cannot be hidden.
    void unreadableAgentDataSet() {
        const QString damaged = WriteTestFile("damaged.yaml", "not a data set");
        const ScopedVariable dataSet("TALLYVANE_UAP_REGEXES", damaged.toLocal8Bit());
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        TypeInto(Dlg(), IDC_XML_LOG, TALLYVANE_TEST_DATA "/classes_example.xml");
        ModalAnswerer answerer;
        for (int analysis = 0; analysis < 2; ++analysis) {
            Click(Dlg(), IDC_ANALIZE);
            QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);
            QCOMPARE(ShownHosts(Dlg()).size(), 5);
        }
        QCOMPARE(answerer.Texts().size(), 1);
        QVERIFY2(
            answerer.Texts().first().contains("cannot read the agent data set '" + damaged + "'"),
            qPrintable(answerer.Texts().first()));
        std::unique_ptr<QMenu> menu = Commands().CreateListMenu();
        QAction* hide = Entry(*menu, "Hide Robots");
        QVERIFY(hide);
        QVERIFY(!hide->isEnabled());
    }
};

QTEST_MAIN(VisitorListTest)
#include "VisitorListTest.moc"
