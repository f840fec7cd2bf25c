// The main window without conversions: its fresh state, data exchange, layout, About box,
// system menu, progress scale and the Analize command.

#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableView>

#include <limits>

#include "Resource.h"
#include "app/dialog/AboutDlg.h"
#include "app/dialog/ConverterDlg.h"
#include "app/options/OptionsDlg.h"
#include "app/visits/VisitsWindow.h"
#include "controls/LinkLabel.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"

namespace {

// Every text or picture that does not fit the room the style leaves it in its control, as
// readable lines.
QStringList ContentsThatDoNotFit(QWidget& dlg) {
    // Collects one readable line per misfit; an empty list means every text and picture fits.
    QStringList problems;
    // Measures the text as a single line in the control's own font: its width is the text's
    // advance and its height one line. For example, a caption 130 wide in a room 120 wide is
    // reported as needing 130 and having 120. Empty text is never reported.
    auto check = [&](QWidget* control, const QString& text, const QRect& room) {
        const QFontMetrics metrics(control->font());
        const QSize needed(metrics.horizontalAdvance(text), metrics.height());
        if (!text.isEmpty() && (needed.width() > room.width() || needed.height() > room.height()))
            problems << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                            .arg(control->objectName(), text)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height());
    };
    // The dialog's style supplies the content rectangles, so the room is what the style really
    // leaves for the text rather than the whole widget.
    QStyle* style = dlg.style();
    // Only direct children are checked, and child windows such as popup menus are skipped because
    // they do not sit inside the dialog's area.
    for (QWidget* control : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        // A wrapping label can always fit its width, so only height can overflow. The text is
        // wrapped into the label's content width and its bounding height is compared with the
        // room. The line count in the message is that height divided by one line's height, for
        // example 45 / 15 = 3 lines.
        if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
            const QRect room = label->contentsRect();
            const QRect needed =
                QFontMetrics(label->font()).boundingRect(room, Qt::TextWordWrap, label->text());
            if (needed.height() > room.height())
                problems << QStringLiteral("%1 \"%2\" needs %3 lines' height %4, has %5")
                                .arg(label->objectName(), label->text())
                                .arg(needed.height() / QFontMetrics(label->font()).height())
                                .arg(needed.height())
                                .arg(room.height());
        } else if (label) {
            // A label without wrapping gets the one-line check first, and then its picture, if
            // any, is checked against the same content rectangle.
            check(label, label->text(), label->contentsRect());
            // The device-independent size divides out the pixel ratio, so a 64x64 pixmap at ratio
            // 2 counts as 32x32. A label without a picture gives an empty size and is skipped
            // below.
            const QSize picture = label->pixmap().deviceIndependentSize().toSize();
            const QSize room = label->contentsRect().size();
            if (!picture.isEmpty() &&
                (picture.width() > room.width() || picture.height() > room.height()))
                problems << QStringLiteral("%1: picture %2x%3 has %4x%5")
                                .arg(label->objectName())
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(room.width())
                                .arg(room.height());
        } else if (auto* checkBox = qobject_cast<QCheckBox*>(control)) {
            // The option is filled from the check box's state and text, so the style returns the
            // area beside the indicator where the text is drawn.
            QStyleOptionButton option;
            option.initFrom(checkBox);
            option.text = checkBox->text();
            check(checkBox, option.text,
                  style->subElementRect(QStyle::SE_CheckBoxContents, &option, checkBox));
        } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            check(radio, option.text,
                  style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio));
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            check(button, option.text,
                  style->subElementRect(QStyle::SE_PushButtonContents, &option, button));
        } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
            // A group box's title gets its full width less a fixed 8 pixels on each side; this
            // allowance is set here, not taken from the style.
            check(box, box->title(), box->rect().adjusted(8, 0, -8, 0));
        } else if (auto* list = qobject_cast<QTableView*>(control)) {
            // The header margin lies on both sides of each heading, so a section 100 wide with
            // margin 4 leaves 92 for its text.
            const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list);
            // Headings are read from the model's horizontal header data, one per column, and
            // measured against that column's current section width.
            for (int column = 0; column < list->model()->columnCount(); ++column) {
                const QString heading =
                    list->model()->headerData(column, Qt::Horizontal).toString();
                check(list->horizontalHeader(), heading,
                      QRect(0, 0, list->horizontalHeader()->sectionSize(column) - 2 * margin,
                            list->horizontalHeader()->height()));
            }
        }
    }
    return problems;
}

// Controls that cross each other, cross a group box's frame or stick out of the window.
QStringList UntidyControls(QWidget& dlg) {
    QStringList problems;
    // Only direct children are compared, and windows are dropped so that popups never count as
    // overlapping controls.
    QList<QWidget*> controls = dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls.removeIf([](QWidget* control) { return control->isWindow(); });
    // Messages name a control by object name plus its text property when it has one, so two
    // buttons of the same class can be told apart.
    auto name = [](QWidget* control) {
        const QString text = control->property("text").toString();
        return control->objectName() + (text.isEmpty() ? QString() : " \"" + text + "\"");
    };
    for (QWidget* control : controls) {
        // Geometry is in the dialog's coordinates, and the whole rectangle must lie inside the
        // dialog's rect, so a control that is cut off by even one pixel is reported.
        if (!dlg.rect().contains(control->geometry()))
            problems << name(control) + " sticks out of the window";
        for (QWidget* other : controls) {
            // The pointer comparison keeps one order of each pair, so each pair is examined once
            // and a control is never compared with itself. Pairs that do not share any area are
            // skipped.
            if (other <= control || !control->geometry().intersects(other->geometry()))
                continue;
            // Overlap is allowed only between a group box and a control lying wholly inside it.
            // Two plain controls that overlap, or a control half across a frame's edge, are
            // reported.
            const bool frames =
                qobject_cast<QGroupBox*>(control) || qobject_cast<QGroupBox*>(other);
            const bool inside = control->geometry().contains(other->geometry()) ||
                                other->geometry().contains(control->geometry());
            if (!frames || !inside)
                problems << name(control) + " overlaps " + name(other);
        }
    }
    return problems;
}

// Labels whose text does not sit on the line of the edit box beside them.
QStringList LabelsOffTheirEditsLine(QWidget& dlg) {
    QStringList problems;
    // Every direct-child edit box is paired with every direct-child label; only labels found
    // beside the box are checked.
    for (const QLineEdit* edit : dlg.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        const QRect box = edit->geometry();
        for (const QLabel* label : dlg.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // The contents rectangle is in the label's own coordinates, so it is moved by the
            // label's position into the dialog's coordinates used by the edit's geometry.
            const QRect room = label->contentsRect().translated(label->pos());
            // Beside means the label ends left of the box, the two share some vertical range, and
            // the gap is under 40 pixels. For example, label right 95 and box left 100 give a gap
            // of 5.
            const bool beside = room.right() < box.left() && room.bottom() >= box.top() &&
                                room.top() <= box.bottom() && box.left() - room.right() < 40;
            if (!beside || label->text().isEmpty())
                continue;
            const int lineHeight = label->fontMetrics().height();
            // A vertically centred label has its text in the middle of its room; otherwise the
            // first line starts at the top, so its middle is the top plus half a line, for example
            // 20 + 16 / 2 = 28.
            const int textMiddle = (label->alignment() & Qt::AlignVCenter)
                                       ? room.center().y()
                                       : room.top() + lineHeight / 2;
            // One pixel of tolerance: with a text middle of 28, a box centre of 29 passes and 30
            // is reported.
            if (qAbs(textMiddle - box.center().y()) > 1)
                problems << QStringLiteral("\"%1\" text middle at %2, edit box's at %3")
                                .arg(label->text())
                                .arg(textMiddle)
                                .arg(box.center().y());
        }
    }
    return problems;
}

// moc cannot read raw string literals, hence the escaped quotes.
const std::string kVisitorLog =
    "<?xml version=\"1.0\"?>\n"
    "<dataroot vendor=\"Orvella LLC.\" url=\"https://www.orvella.example/\" created=\"now\" "
    "totalvisitors=\"4\" totalpages=\"9\" totalKB=\"12\">\n"
    "  <visitor host=\"10.0.0.1\" visits=\"2\" pages=\"4\" bytes=\"7000\"><visits><visit "
    "date=\"10/Oct/2000:13:55:36 -0700\"/><visit date=\"10/Oct/2000:14:00:00 "
    "-0700\"/></visits></visitor>\n"
    "  <note>not a visitor</note>\n"
    "  <visitor host=\"10.0.0.2\" visits=\"1\" pages=\"1\" bytes=\"4096\"/>\n"
    "  <visitor visits=\"1\" pages=\"4\" bytes=\"10\"><visits/></visitor>\n"
    "</dataroot>\n";

using Rows = QList<QStringList>;

// The rows the list is expected to show for the sample log, in file order: the note element gives
// no row, a visitor without a host has an empty first cell, and a visitor without visit dates has
// an empty First Visit.
const Rows kVisitorLogRows{
    {"10.0.0.1", "2", "4", "7000", "10/Oct/2000:13:55:36 -0700"},
    {"10.0.0.2", "1", "1", "4096", ""},
    {"", "1", "4", "10", ""},
};

// Reads every cell's display text row by row, so a comparison checks row order as well as the
// contents.
Rows ListRows(const CConverterDlg& dlg) {
    Rows rows;
    const QAbstractItemModel* model = DlgItem<QTableView>(dlg, IDC_VISITOR_LIST)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

// The three totals in the order visitors, pages, KB. For the sample these are expected to be the
// root element's attributes 4, 9 and 12, not sums over the rows.
QStringList Totals(const CConverterDlg& dlg) {
    return {ControlText(dlg, IDC_TOTAL_VISITORS), ControlText(dlg, IDC_TOTAL_PAGES),
            ControlText(dlg, IDC_TOTAL_KB)};
}

// What the list says over its rows, while it says anything.
QString ListNotice(const CConverterDlg& dlg) {
    // The notice is looked up by object name among the viewport's children. When it is absent or
    // hidden, the list says nothing and an empty string results.
    const QTableView* list = DlgItem<QTableView>(dlg, IDC_VISITOR_LIST);
    const auto* notice = list->viewport()->findChild<QLabel*>(QStringLiteral("visitorListNotice"));
    if (!notice || !notice->isVisible())
        return {};
    // Across the middle of the rows area.
    if (notice->geometry() != list->viewport()->rect() || !(notice->alignment() & Qt::AlignCenter))
        return QStringLiteral("misplaced: ") + notice->text();
    return notice->text();
}

// Types the path and presses Analize, then waits for the analysis to end.
void Analyze(CConverterDlg& dlg, const QString& path) {
    // Typing into the field before the click means Analize reads the new path from the control.
    TypeInto(dlg, IDC_XML_LOG, path);
    Click(dlg, IDC_ANALIZE);
    // The QTRY macro runs the event loop while it waits, so an analysis that ends through events
    // can finish; it gives up after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.IsAnalyzing(), 20000);
}

// The warning puts the path between these curly quotes.
const QString kOpeningQuote = QStringLiteral("\u201C");
const QString kClosingQuote = QStringLiteral("\u201D");

} // namespace

// Each private slot is one test run against the dialog that the fixture provides through Dlg().
class ConverterDlgTest : public DialogFixture {
    Q_OBJECT
private slots:
    void freshStart() {
        // Waiting until the window is active makes the focus and default-button checks below
        // meaningful.
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));

        QCOMPARE(Dlg().windowTitle(), QStringLiteral("Tallyvane"));
        for (int id : {IDC_SOURCE_LOG, IDC_OUTPUT_XML, IDC_XML_LOG})
            QCOMPARE(ControlText(Dlg(), id), QString());
        for (int id : {IDC_LOCAL_TIME, IDC_SHOW_IN_BROWSER})
            QVERIFY(!qobject_cast<QCheckBox*>(Dlg().GetDlgItem(id))->isChecked());
        QCOMPARE(Totals(Dlg()), QStringList({"0", "0", "0"}));
        // A bar at its minimum is empty: nothing has been read yet.
        QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->value(),
                 DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->minimum());
        // An empty bar is no text field: its trough is not the colour of the edit boxes.
        QVERIFY(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->palette().color(QPalette::Base) !=
                Dlg().GetDlgItem(IDC_SOURCE_LOG)->palette().color(QPalette::Base));
        QVERIFY(!Dlg().IsConverting());
        // The focus is expected to start in the source log field, with Convert as the default
        // button that Enter presses.
        QCOMPARE(QApplication::focusWidget(), Dlg().GetDlgItem(IDC_SOURCE_LOG));
        QVERIFY(qobject_cast<QPushButton*>(Dlg().GetDlgItem(IDC_CONVERT))->isDefault());

        QTableView* list = DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST);
        QCOMPARE(list->model()->rowCount(), 0);
        const QStringList headings{"IP address", "Visits", "Page Views", "Bytes transfered",
                                   "First Visit"};
        // The expected column widths, in pixels, in the same order as the headings.
        const QList<int> widths{120, 90, 90, 100, 180};
        QCOMPARE(list->model()->columnCount(), headings.size());
        for (int column = 0; column < headings.size(); ++column) {
            QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(),
                     headings[column]);
            QCOMPARE(list->horizontalHeader()->sectionSize(column), widths[column]);
        }
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(list->showGrid());
        // File order until the user sorts: no column is marked.
        QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), -1);

        // The window icon must provide both the large and the small size.
        const QList<QSize> iconSizes = Dlg().windowIcon().availableSizes();
        QVERIFY(iconSizes.contains(QSize(32, 32)));
        QVERIFY(iconSizes.contains(QSize(16, 16)));
    }

    // The five bound values go to the members they belong to, and back.
    void dataExchange() {
        TypeInto(Dlg(), IDC_SOURCE_LOG, "in.log");
        TypeInto(Dlg(), IDC_OUTPUT_XML, "out.xml");
        TypeInto(Dlg(), IDC_XML_LOG, "old.xml");
        qobject_cast<QCheckBox*>(Dlg().GetDlgItem(IDC_LOCAL_TIME))->setChecked(true);
        // UpdateData(true) copies the controls into the bound members; the browser box was left
        // unchecked, so its member must stay false.
        Dlg().UpdateData(true);
        QCOMPARE(QString::fromStdString(Dlg().m_strSourceLog), QStringLiteral("in.log"));
        QCOMPARE(QString::fromStdString(Dlg().m_strOutputXml), QStringLiteral("out.xml"));
        QCOMPARE(QString::fromStdString(Dlg().m_strXmlLog), QStringLiteral("old.xml"));
        QVERIFY(Dlg().IsLocalTime());
        QVERIFY(!Dlg().m_bShowInBrowser);

        Dlg().m_strSourceLog = "a.log";
        Dlg().m_strOutputXml = "b.xml";
        Dlg().m_strXmlLog = "c.xml";
        Dlg().m_bLocalTime = false;
        Dlg().m_bShowInBrowser = true;
        // UpdateData(false) goes the other way, writing every member back into its control,
        // including both check boxes flipped from their earlier state.
        Dlg().UpdateData(false);
        QCOMPARE(ControlText(Dlg(), IDC_SOURCE_LOG), "a.log");
        QCOMPARE(ControlText(Dlg(), IDC_OUTPUT_XML), "b.xml");
        QCOMPARE(ControlText(Dlg(), IDC_XML_LOG), "c.xml");
        QVERIFY(!qobject_cast<QCheckBox*>(Dlg().GetDlgItem(IDC_LOCAL_TIME))->isChecked());
        QVERIFY(qobject_cast<QCheckBox*>(Dlg().GetDlgItem(IDC_SHOW_IN_BROWSER))->isChecked());
    }

    void layout_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("main window") << "main";
        QTest::newRow("About box") << "about";
        QTest::newRow("Options window") << "options";
    }
    void layout() {
        QFETCH(QString, which);
        // Both extra windows are constructed in every row, but only the chosen one is created and
        // shown.
        CAboutDlg aboutBox;
        COptionsDlg optionsWindow(ConversionChoices{});
        CDialog* shown = &Dlg();
        if (which == "about")
            shown = &aboutBox;
        else if (which == "options")
            shown = &optionsWindow;
        // The main dialog is already shown by the fixture; the other two windows need Create()
        // before show().
        if (shown != &Dlg()) {
            shown->Create();
            shown->show();
        }
        CDialog& window = *shown;
        // Waiting for exposure lets the geometry and style settle before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList clipped = ContentsThatDoNotFit(window);
        // On failure every problem line is printed, one per line.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
        const QStringList untidy = UntidyControls(window);
        QVERIFY2(untidy.isEmpty(), qPrintable(untidy.join("\n")));
        const QStringList offLine = LabelsOffTheirEditsLine(window);
        QVERIFY2(offLine.isEmpty(), qPrintable(offLine.join("\n")));
    }

    void systemCommands_data() {
        QTest::addColumn<unsigned>("command");
        QTest::addColumn<QString>("opens"); // the window's class, empty for none
        // The low four bits of a command are expected to be ignored: 31 & ~15 = 16 opens About and
        // 47 & ~15 = 32 opens Options, while 15 gives 0 and 48 stays 48, so neither opens
        // anything.
        QTest::newRow("16, the About item") << 16u << "CAboutDlg";
        QTest::newRow("31, low bits set") << 31u << "CAboutDlg";
        QTest::newRow("15") << 15u << "";
        QTest::newRow("32, the Options item") << 32u << "COptionsDlg";
        QTest::newRow("47, low bits set") << 47u << "COptionsDlg";
        QTest::newRow("48") << 48u << "";
    }
    void systemCommands() {
        QFETCH(unsigned, command);
        QFETCH(QString, opens);
        QStringList texts;
        bool linksAttached = false;
        // The callback runs for each modal window the answerer meets. For About it collects every
        // label's text and checks that both link members are attached to the controls named by
        // their IDs.
        ModalAnswerer answerer([&](QWidget* window) {
            if (auto* about = qobject_cast<CAboutDlg*>(window)) {
                for (QLabel* label : about->findChildren<QLabel*>())
                    texts << label->text();
                linksAttached = about->m_linkHome && about->m_linkNotice &&
                                about->m_linkHome->objectName() == "IDC_ABOUT_HOME" &&
                                about->m_linkNotice->objectName() == "IDC_ABOUT_NOTICE";
            }
        });
        // Called directly, as a pick from the window's system menu would call it.
        Dlg().OnSysCommand(command);
        QCOMPARE(answerer.seen.size(), opens.isEmpty() ? 0 : 1);
        // No modal window is left open, so the answerer closed whatever was shown.
        QVERIFY(!QApplication::activeModalWidget());
        if (opens.isEmpty())
            return;
        QCOMPARE(answerer.seen[0].className, opens);
        if (opens != "CAboutDlg")
            return;
        QCOMPARE(answerer.seen[0].title, QStringLiteral("About Tallyvane"));
        QVERIFY(texts.contains("Tallyvane Version 1.2.5"));
        QVERIFY(linksAttached);
        QVERIFY(!QApplication::activeModalWidget());
    }

#ifndef Q_OS_WIN
    // Without access to the window's system menu, a right click on the dialog shows its stand-in.
    void systemMenuStandIn() {
        QVERIFY(QTest::qWaitForWindowExposed(&Dlg()));
        auto* menu = Dlg().findChild<QMenu*>(QStringLiteral("SystemMenu"));
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QVERIFY(actions.size() >= 3);
        QVERIFY(actions[actions.size() - 3]->isSeparator());
        QCOMPARE(actions[actions.size() - 2]->text(), QStringLiteral("&Options..."));
        QCOMPARE(actions[actions.size() - 2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QAction* aboutItem = actions.last();
        QCOMPARE(aboutItem->text(), QStringLiteral("&About Tallyvane..."));
        QCOMPARE(aboutItem->shortcut(), QKeySequence(Qt::Key_F1));

        // A mouse right click at (5, 200) in the dialog, with its global position mapped to match.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 200),
                                     Dlg().mapToGlobal(QPoint(5, 200)));
        QApplication::sendEvent(&Dlg(), &rightClick);
        // The popup appears through the event loop, hence the QTRY wait; it is hidden again so the
        // next step does not run under an open menu.
        QTRY_VERIFY(menu->isVisible());
        menu->hide();

        ModalAnswerer answerer;
        // Triggering the action runs its command without going through the menu.
        aboutItem->trigger();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].className, QStringLiteral("CAboutDlg"));
    }
#endif

    // Ctrl+, and F1 reach Options and About from whichever control has the focus.
    void systemCommandKeys_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("opens");
        const QKeySequence options(Qt::CTRL | Qt::Key_Comma);
        const QKeySequence about(Qt::Key_F1);
        // The rows cover a text field, a button and the list, since each may handle keys itself
        // before the window sees them.
        QTest::newRow("Ctrl+, in a text field") << IDC_SOURCE_LOG << options << "COptionsDlg";
        QTest::newRow("Ctrl+, on a button") << IDC_CONVERT << options << "COptionsDlg";
        QTest::newRow("Ctrl+, in the list") << IDC_VISITOR_LIST << options << "COptionsDlg";
        QTest::newRow("F1 on a check box") << IDC_LOCAL_TIME << about << "CAboutDlg";
        QTest::newRow("F1 in the list") << IDC_VISITOR_LIST << about << "CAboutDlg";
    }
    void systemCommandKeys() {
        QFETCH(int, control);
        QFETCH(QKeySequence, key);
        QFETCH(QString, opens);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        QWidget* focused = Dlg().GetDlgItem(control);
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        ModalAnswerer answerer;
        // The key goes to the focused control; exactly one window of the expected class must open
        // and then be closed.
        QTest::keySequence(focused, key);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].className, opens);
        QVERIFY(!QApplication::activeModalWidget());
    }

#ifndef Q_OS_WIN
    // Shift+F10 or the Menu key opens the focused control's own menu, the visitor list's, and on
    // every other control the window's menu, with the keys of its commands beside them.
    void menuKeys_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QStringList>("entries");
        // Window-menu entries are expected with each command's key after a tab, matching how the
        // reader below formats them.
        const QStringList windowMenu{"Mi&nimize", "&Close", "&Options...\tCtrl+,",
                                     "&About Tallyvane...\tF1"};
        const QKeySequence shiftF10(Qt::SHIFT | Qt::Key_F10);
        const QKeySequence menuKey(Qt::Key_Menu);
        QTest::newRow("Shift+F10 in a text field") << IDC_SOURCE_LOG << shiftF10 << windowMenu;
        QTest::newRow("Menu key in a text field") << IDC_XML_LOG << menuKey << windowMenu;
        QTest::newRow("Menu key on a button") << IDC_ANALIZE << menuKey << windowMenu;
        // The list's own menu: only Copy shows a key beside it.
        QTest::newRow("Shift+F10 in the list")
            << IDC_VISITOR_LIST << shiftF10
            << QStringList{"Show &Visits", "Overview...",       "Save &Report...", "&Copy\tCtrl+C",
                           "Copy &All",    "&Export as CSV...", "Hide &Robots"};
    }
    void menuKeys() {
        QFETCH(int, control);
        QFETCH(QKeySequence, key);
        QFETCH(QStringList, entries);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        QWidget* focused = Dlg().GetDlgItem(control);
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // The list's menu runs its own loop: it is read and closed from a timer.
        QStringList seen;
        // The reader polls every 10 ms for the open popup. It reads the entry texts, skips
        // separators and adds the key only where the menu shows it. It then closes the menu and
        // stops itself, so the menu is read once and the key press can return.
        QTimer reader;
        connect(&reader, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                const bool keyShown =
                    !action->shortcut().isEmpty() && action->isShortcutVisibleInContextMenu();
                seen << action->text() + (keyShown ? "\t" + action->shortcut().toString() : "");
            }
            menu->close();
            reader.stop();
        });
        reader.start(10);
        QTest::keySequence(focused, key);
        // QTRY keeps the event loop running until the reader has filled the list.
        QTRY_COMPARE(seen, entries);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!QApplication::activeModalWidget());
    }
#endif

    // The bar's scale covers the whole range, also past the int range of the widget.
    void progressScale_data() {
        // Expected fill in thousandths: 50 of 100 gives 500, 2.5e9 of 5e9 also gives 500 beyond
        // the int range, a quarter of the largest qint64 gives 250, and 5000 of 1000 stops at the
        // full 1000.
        QTest::addColumn<qint64>("range");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("permille");
        QTest::newRow("small") << qint64(100) << qint64(50) << 500;
        QTest::newRow("past the int range")
            << qint64(5'000'000'000) << qint64(2'500'000'000) << 500;
        QTest::newRow("largest range")
            << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() / 4 << 250;
        QTest::newRow("position past the end") << qint64(1000) << qint64(5000) << 1000;
    }
    void progressScale() {
        QFETCH(qint64, range);
        QFETCH(qint64, position);
        QFETCH(int, permille);
        Dlg().SetProgressRange(range);
        Dlg().SetProgressPos(position);
        // Flushes the calls queued to the dialog so that the bar shows the new range and position
        // before it is read.
        QCoreApplication::sendPostedEvents(&Dlg(), QEvent::MetaCall);
        QCOMPARE(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->minimum(), 0);
        QVERIFY(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->maximum() > 0);
        // The product is taken in qint64 so that value * 1000 cannot overflow an int; one
        // thousandth of tolerance absorbs rounding in the scaling.
        const qint64 shown = qint64(DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->value()) * 1000 /
                             DlgItem<QProgressBar>(Dlg(), IDC_PROGRESS)->maximum();
        QVERIFY2(qAbs(shown - permille) <= 1, qPrintable(QString::number(shown)));
    }

    // Each case first shows the sample visitor log, then analyses the case's file. While it is
    // read, the list is empty and says "Reading...", and the totals are blank: the sample's
    // would pass for its own. A file that cannot be shown is told, and its totals are not left
    // beside the emptied list.
    void analyze_data() {
        // Each row gives the file's bytes, the totals and rows expected afterwards, and the
        // warning's reason. A null array means the file is never written.
        QTest::addColumn<QByteArray>("content"); // null: no such file
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("reason"); // after the path in the warning; empty: none
        const QStringList sampleTotals{"4", "9", "12"};
        const QStringList zeros{"0", "0", "0"};
        QTest::newRow("the same log twice gives the same rows")
            << QByteArray::fromStdString(kVisitorLog) << sampleTotals << kVisitorLogRows
            << QString();
        QTest::newRow("missing file")
            << QByteArray() << zeros << Rows{} << "No such file or directory.";
        QTest::newRow("not XML") << QByteArray("this is not XML") << zeros << Rows{}
                                 << "text outside the root element at line 1.";
        QTest::newRow("no dataroot")
            << QByteArray("<?xml version=\"1.0\"?><other totalvisitors=\"1\"/>") << zeros << Rows{}
            << "it is not a visitor log (its root element is <other>).";
        // A root without a KB total is expected to leave that field blank while the other two show
        // their attributes.
        QTest::newRow("dataroot without visitors")
            << QByteArray("<dataroot totalvisitors=\"1\" totalpages=\"2\"><x/></dataroot>")
            << QStringList{"1", "2", ""} << Rows{} << QString();
    }
    void analyze() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, totals);
        QFETCH(Rows, rows);
        QFETCH(QString, reason);
        const QString sample = WriteTestFile("sample.xml", kVisitorLog);
        // For the missing file, only a path is made; nothing is written there.
        const QString path =
            content.isNull() ? TestPath("missing.xml") : WriteTestFile("case.xml", content);
        // The answerer exists before any analysis, so every warning shown is both closed and
        // recorded.
        ModalAnswerer answerer;

        // The sample is shown first, so the case's file must replace filled rows and totals rather
        // than an empty list.
        Analyze(Dlg(), sample);
        QCOMPARE(Totals(Dlg()), QStringList({"4", "9", "12"}));
        QCOMPARE(ListRows(Dlg()), kVisitorLogRows);
        QCOMPARE(ListNotice(Dlg()), QString());

        // Typed and clicked here without waiting, so the state during reading can be checked
        // before the event loop runs.
        TypeInto(Dlg(), IDC_XML_LOG, path);
        Click(Dlg(), IDC_ANALIZE);
        // The reading's end comes through the event loop, which has not run since the click.
        QVERIFY(Dlg().IsAnalyzing());
        QCOMPARE(ListRows(Dlg()), Rows{});
        QCOMPARE(ListNotice(Dlg()), QStringLiteral("Reading..."));
        QCOMPARE(Totals(Dlg()), QStringList({"", "", ""}));
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);

        QCOMPARE(ListNotice(Dlg()), QString());
        QCOMPARE(Totals(Dlg()), totals);
        QCOMPARE(ListRows(Dlg()), rows);
        // The expected warning is the fixed phrase, the path between curly quotes, a colon and the
        // row's reason; an empty reason expects no warning at all.
        const QStringList warnings =
            reason.isEmpty() ? QStringList{}
                             : QStringList{"Cannot load the visitor log " + kOpeningQuote + path +
                                           kClosingQuote + ": " + reason};
        QCOMPARE(answerer.Texts(), warnings);
        // Only the list is kept: the document it was read from is given back.
        QVERIFY(!Dlg().m_xmlAnalyze.Document()->first_child());
    }

    // Enter presses Analize while the focus is in the analysis group, Convert elsewhere; a
    // focused button takes it itself.
    void enterKey_data() {
        // Each row names the control to focus and the command that Enter is expected to run.
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("command");
        QTest::newRow("Source Log file") << IDC_SOURCE_LOG << "Convert";
        QTest::newRow("Output XML file") << IDC_OUTPUT_XML << "Convert";
        QTest::newRow("local-time check box") << IDC_LOCAL_TIME << "Convert";
        QTest::newRow("Select XML Log") << IDC_XML_LOG << "Analize";
        QTest::newRow("browser check box") << IDC_SHOW_IN_BROWSER << "Analize";
        QTest::newRow("visitor list") << IDC_VISITOR_LIST << "Analize";
        // A selected row takes Enter for itself: its visits open.
        QTest::newRow("visitor list, a row selected") << IDC_VISITOR_LIST << "Show Visits";
        QTest::newRow("Analize") << IDC_ANALIZE << "Analize";
        QTest::newRow("View Log") << IDC_VIEW_LOG << "View Log";
    }
    void enterKey() {
        QFETCH(int, control);
        QFETCH(QString, command);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        // Convert refuses the empty paths, View Log the empty field, Analize shows the file:
        // each leaves its own trace.
        const QString sample = WriteTestFile("sample.xml", kVisitorLog);
        TypeInto(Dlg(), IDC_XML_LOG, sample);
        if (command == "Show Visits") {
            Analyze(Dlg(), sample);
            DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->selectRow(1);
        }
        ModalAnswerer answerer;
        QWidget* focus = Dlg().GetDlgItem(control);
        // The focus is given as if by Tab, and then the test waits until it has really arrived.
        focus->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        // For View Log the field is emptied after focusing, so View Log meets an empty field and
        // warns.
        if (command == "View Log")
            TypeInto(Dlg(), IDC_XML_LOG, QString());

        QTest::keyClick(focus, Qt::Key_Return);
        // Waits for any analysis that Enter started, so the list has been read before the checks.
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), 20000);

        // The expected messages for each command; commands that show no message map to an empty
        // list.
        const QMap<QString, QStringList> messages{{"Convert", {"Empty Input parameters!"}},
                                                  {"Analize", {}},
                                                  {"Show Visits", {}},
                                                  {"View Log", {"XML Log Path Invalid"}}};
        QCOMPARE(answerer.Texts(), messages[command]);
        const bool listed = command == "Analize" || command == "Show Visits";
        QCOMPARE(ListRows(Dlg()), listed ? kVisitorLogRows : Rows{});
        QStringList visitsWindows;
        // Visits windows are children of the dialog, so their titles show which row was opened.
        for (const auto* window : Dlg().findChildren<CVisitsWindow*>())
            visitsWindows << window->windowTitle();
        QCOMPARE(visitsWindows,
                 command == "Show Visits" ? QStringList{"Visits of 10.0.0.2"} : QStringList{});
        // Enter must run a command without closing the main dialog.
        QVERIFY(Dlg().isVisible());
    }

    // A list tabbed into marks its first row as the current one, without selecting it.
    void listFocusMark() {
        QVERIFY(QTest::qWaitForWindowActive(&Dlg()));
        Analyze(Dlg(), WriteTestFile("sample.xml", kVisitorLog));
        // Starting from Analize, a single Tab is expected to move the focus into the list.
        Dlg().GetDlgItem(IDC_ANALIZE)->setFocus();
        QTest::keyClick(&Dlg(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)));
        // Row 0 becomes current while the selection stays empty.
        QCOMPARE(DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->currentIndex().row(), 0);
        QVERIFY(!DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST)->selectionModel()->hasSelection());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc output is included
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ConverterDlgTest)
#include "ConverterDlgTest.moc"
