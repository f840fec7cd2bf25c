// The visitor list beyond showing rows: sorting by a heading, file order again, the host filter,
// the heading's count of hosts, copying and the CSV export.

#include <QtTest>

#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "Resource.h"
#include "app/list/VisitorListCommands.h"
#include "dialogkit/FileChooser.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"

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

QWidget* FilterBar(const CConverterDlg& dlg) {
    return dlg.findChild<QWidget*>(QStringLiteral("visitorFilter"));
}

QLineEdit* FilterField(const CConverterDlg& dlg) {
    return dlg.findChild<QLineEdit*>(QStringLiteral("visitorFilterField"));
}

QString FilterCount(const CConverterDlg& dlg) {
    return dlg.findChild<QLabel*>(QStringLiteral("visitorFilterCount"))->text();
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
        // The bar lies over the bottom edge of the list's rows.
        const QRect bar = FilterBar(Dlg())->geometry();
        QCOMPARE(bar.bottom(),
                 DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->viewport()->geometry().bottom());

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

    // Export as CSV offers a name beside the visitor log the list shows, and writes the shown
    // rows, in the shown order, in the command line's form, to the file chosen; a ".csv" suffix
    // is asked for.
    void exportCsv() {
        ShowVisitorLog();
        // Listed from another folder than the one the export folder names.
        const QString listedLog = TestPath("site/2024.access.xml");
        Commands().SetListedLog([listedLog] { return listedLog; });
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
        QCOMPARE(QDir(asked.startFolder).filePath(asked.proposedName),
                 TestPath("site/2024.access.csv"));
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
};

QTEST_MAIN(VisitorListTest)
#include "VisitorListTest.moc"
