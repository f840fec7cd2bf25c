// The Overview window: "Overview..." in the list's context menu, the values its charts are
// drawn from, their labels all showing, their tooltips, saving a chart as PNG, closing the
// window while it still reads, and who made the visits. CTest runs these at 100 % and again at 150
// %.

#include <QtTest>

#include <QPushButton>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QTableView>
#include <QTextDocument>
#include <QValueAxis>

#include <optional>

#include "Resource.h"
#include "app/options/ConversionChoices.h"
#include "app/overview/OverviewWindow.h"
#include "app/overview/TipChartView.h"
#include "dialogkit/FileChooser.h"
#include "dialogkit/MessageBox.h"
#include "support/DialogControls.h"
#include "support/DialogFixture.h"
#include "support/ModalAnswerer.h"
#include "support/ScopedVariable.h"

namespace {

constexpr int kReadTimeoutMs = 20000;

enum Chart {
    PerHour,
    PerDay,
    TopByBytes,
    TopByPages,
    PeopleAndRobots,
    TopBrowsers,
    TopSystems,
    TopRobots,
    TopCountries
};

// A crawler, curl, Firefox with an empty agent, an empty agent alone, and Firefox after a first
// fetch of /robots.txt; their hosts in the test database's ranges.
const QString kClassesExample = QStringLiteral(TALLYVANE_TEST_DATA "/classes_example.xml");
const QByteArray kTestCountries = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";

// Twelve hosts. Host a's two visits are one instant written in two zones; no visit falls on
// 12 Oct; a and b tie on bytes, b and c on page views; c's only date cannot be read; h4 to h12
// each came once at 08:00 on 13 Oct.
QByteArray FixtureVisitorLog() {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<dataroot totalvisitors=\"13\">\n";
    const auto visitor = [&xml](const QByteArray& host, int pages, int bytes,
                                const QByteArrayList& dates) {
        xml += "<visitor host=\"" + host + "\" visits=\"" + QByteArray::number(dates.size()) +
               "\" pages=\"" + QByteArray::number(pages) + "\" bytes=\"" +
               QByteArray::number(bytes) + "\"><visits>";
        for (const QByteArray& date : dates)
            xml += "<visit date=\"" + date + "\"><cmd>GET</cmd><request>/</request></visit>";
        xml += "</visits><whois/></visitor>\n";
    };
    visitor("a.example", 3, 500, {"10/Oct/2000:23:30:00 -0700", "11/Oct/2000:08:30:00 +0200"});
    visitor("b.example", 7, 500, {"13/Oct/2000:08:15:00 +0200"});
    visitor("c.example", 7, 900, {"-"});
    for (int i = 4; i <= 12; ++i)
        visitor("h" + QByteArray::number(i), 1, 10 * i, {"13/Oct/2000:08:00:00 +0000"});
    return xml + "</dataroot>\n";
}

// One visit on the first and one on the last of fourteen days, 1 to 14 Oct 2000.
QByteArray TwoWeeksVisitorLog() {
    return "<dataroot><visitor host=\"a\" pages=\"1\" bytes=\"1\"><visits>"
           "<visit date=\"01/Oct/2000:12:00:00 +0000\"/><visit date=\"14/Oct/2000:12:00:00 "
           "+0000\"/>"
           "</visits></visitor></dataroot>";
}

// Hosts as long as IPv6 addresses get, which the top-10 charts must name whole.
QByteArray LongHostsVisitorLog() {
    QByteArray xml = "<dataroot>";
    for (int i = 0; i < 10; ++i)
        xml += "<visitor host=\"2001:db8:85a3:8d3:1319:8a2e:370:" + QByteArray::number(7340 + i) +
               "\" pages=\"" + QByteArray::number(i + 1) + "\" bytes=\"" +
               QByteArray::number(1000 * (i + 1)) +
               "\"><visits><visit date=\"10/Oct/2000:13:55:36 "
               "-0700\"/></visits></visitor>";
    return xml + "</dataroot>";
}

// A visitor log large enough that its reading is still going on when the window closes.
QByteArray LargeVisitorLog() {
    QByteArray xml = "<dataroot>";
    for (int i = 0; i < 40000; ++i)
        xml += "<visitor host=\"10.0." + QByteArray::number(i) +
               "\" pages=\"1\" bytes=\"1\"><visits><visit date=\"10/Oct/2000:13:55:36 -0700\">"
               "<cmd>GET</cmd></visit></visits></visitor>";
    return xml + "</dataroot>";
}

QList<double> BarValues(const QChart* chart) {
    const QBarSet* set =
        static_cast<QAbstractBarSeries*>(chart->series().first())->barSets().first();
    QList<double> values;
    for (int i = 0; i < set->count(); ++i)
        values << set->at(i);
    return values;
}

// The labels of a category axis as drawn: they are HTML.
QStringList PlainLabels(QCategoryAxis* axis) {
    QStringList labels;
    for (const QString& label : axis->categoriesLabels()) {
        QTextDocument text;
        text.setHtml(label);
        labels << text.toPlainText();
    }
    return labels;
}

// The labels of the chart's axis along orientation that Qt Charts hides, that overlap one
// drawn before them, or that run off the chart: empty when every label can be read.
QStringList UnreadableLabels(const QChart* chart, Qt::Orientation orientation) {
    QStringList labels;
    QAbstractAxis* axis = chart->axes(orientation).first();
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
        labels = categories->categories();
    else
        labels = PlainLabels(qobject_cast<QCategoryAxis*>(axis));
    QStringList unreadable;
    QList<QRectF> drawn;
    for (const QString& label : labels) {
        const auto items = chart->scene()->items();
        const auto item = std::find_if(items.begin(), items.end(), [&](QGraphicsItem* item) {
            const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            return text && text->isVisible() && text->toPlainText() == label;
        });
        if (item == items.end()) {
            unreadable << label;
            continue;
        }
        const QRectF area = (*item)->sceneBoundingRect();
        if (!chart->sceneBoundingRect().contains(area) ||
            std::any_of(drawn.begin(), drawn.end(),
                        [&](const QRectF& other) { return other.intersects(area); }))
            unreadable << label;
        drawn << area;
    }
    return unreadable;
}

// The colour the chart's background starts with: its theme paints it as a gradient.
QColor BackgroundColour(const QChart* chart) {
    const QBrush brush = chart->backgroundBrush();
    return brush.gradient() ? brush.gradient()->stops().first().second : brush.color();
}

// The tooltip the view shows with the mouse over value, a point on the chart's own axes.
QString TipAt(CTipChartView* view, const QPointF& value) {
    QChart* chart = view->chart();
    return view->TipTextAt(view->mapFromScene(
        chart->mapToScene(chart->mapToPosition(value, chart->series().first()))));
}

// The file chooser's answer while it lives, and the requests it was asked.
class ChooserStandIn {
public:
    explicit ChooserStandIn(std::optional<QString> answer)
        : m_previous(SetFileChooserHandler(
              [this, answer](QWidget*, const FileDialogRequest& r) -> std::optional<QStringList> {
                  requests << r;
                  if (!answer)
                      return std::nullopt;
                  return QStringList{*answer};
              })) {}
    ~ChooserStandIn() { SetFileChooserHandler(m_previous); }
    ChooserStandIn(const ChooserStandIn&) = delete;
    ChooserStandIn& operator=(const ChooserStandIn&) = delete;

    QList<FileDialogRequest> requests;

private:
    FileChooserHandler m_previous;
};

// The texts of the message boxes shown while it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
        : m_previous(
              SetMessageBoxHandler([this](QWidget*, const QString& text) { texts << text; })) {}
    ~MessageBoxRecorder() { SetMessageBoxHandler(m_previous); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    QStringList texts;

private:
    MessageBoxHandler m_previous;
};

} // namespace

class OverviewWindowTest : public DialogFixture {
    Q_OBJECT

    // A window on a file of the test's folder, read to the end.
    COverviewWindow& OpenRead(const QString& path) {
        auto* window = new COverviewWindow(path.toStdString(), &Dlg());
        window->show();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!window->IsReading(), kReadTimeoutMs); }();
        return *window;
    }
    // Once the charts, added when the reading has ended, have been given their size.
    void WaitForCharts(COverviewWindow& window) {
        for (CTipChartView* view : window.ChartViews())
            QTRY_VERIFY(!view->chart()->size().isEmpty());
    }
    QChart* ChartOf(COverviewWindow& window, Chart chart) {
        return window.ChartViews().at(chart)->chart();
    }
    QString StatusText(COverviewWindow& window) { return window.findChild<QLabel*>()->text(); }

private slots:
    // The entry is there once a visitor log is listed, and opens a window on that file.
    void openedFromTheListsContextMenu() {
        const auto menuEntries = [this](bool bChoose) {
            QStringList entries;
            QTimer poll;
            connect(&poll, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                QAction* overview = nullptr;
                for (QAction* action : menu->actions()) {
                    if (!action->isSeparator())
                        entries << action->text() + (action->isEnabled() ? "" : " (disabled)");
                    if (action->text() == "Overview...")
                        overview = action;
                }
                if (bChoose && overview)
                    overview->trigger();
                menu->close();
                poll.stop();
            });
            poll.start(10);
            QTableView* list = DlgItem<QTableView>(Dlg(), IDC_VISITOR_LIST);
            emit list->customContextMenuRequested(list->viewport()->rect().center());
            return entries;
        };
        QVERIFY(menuEntries(false).contains("Overview... (disabled)"));

        const QString path = WriteTestFile("visitors.xml", FixtureVisitorLog());
        TypeInto(Dlg(), IDC_XML_LOG, path);
        Click(Dlg(), IDC_ANALIZE);
        QTRY_VERIFY_WITH_TIMEOUT(!Dlg().IsAnalyzing(), kReadTimeoutMs);
        QVERIFY(menuEntries(true).contains("Overview..."));

        COverviewWindow* window = Dlg().findChild<COverviewWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), "Overview of visitors.xml");
        QTRY_VERIFY_WITH_TIMEOUT(!window->IsReading(), kReadTimeoutMs);
        // No country database: no chart of countries.
        QCOMPARE(window->ChartViews().size(), 8);
        QVERIFY(StatusText(*window).contains("<b>12</b> hosts"));
    }

    void hostsVisitsAndUnreadableDatesAreNamedApart() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        QCOMPARE(StatusText(window),
                 "<b>12</b> hosts (the rows of the visitor list) made <b>13</b> visits "
                 "(Total Visitors).<br><b>1</b> visit has a date that cannot be read: it is not in "
                 "the charts by hour and by day.");
    }

    void visitsPerHourAsEachClockWroteThem() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        QList<double> expected(24, 0.0);
        expected[8] = 11;
        expected[23] = 1;
        QCOMPARE(BarValues(ChartOf(window, PerHour)), expected);
        // Every third hour is named, under its own bar.
        auto* hours =
            qobject_cast<QCategoryAxis*>(ChartOf(window, PerHour)->axes(Qt::Horizontal).first());
        QCOMPARE(hours->categoriesLabels(),
                 QStringList({"0", "3", "6", "9", "12", "15", "18", "21"}));
        QCOMPARE(hours->endValue("21"), 21.0);
        QCOMPARE(hours->min(), -0.5);
        QCOMPARE(hours->max(), 23.5);
    }

    void visitsPerDayWithTheQuietDay() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        const auto* series = qobject_cast<QLineSeries*>(ChartOf(window, PerDay)->series().first());
        QStringList days;
        for (const QPointF& point : series->points())
            days << QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date().toString(Qt::ISODate) +
                        "=" + QString::number(point.y());
        QCOMPARE(days,
                 QStringList({"2000-10-10=1", "2000-10-11=1", "2000-10-12=0", "2000-10-13=10"}));
    }

    void topHosts_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QStringList>("labels"); // first at the top
        QTest::addColumn<QList<double>>("values");
        // a and b tie on bytes, b and c on page views: file order decides; h4 and h5 have
        // fewer bytes than ten others.
        QTest::newRow("bytes") << int(TopByBytes)
                               << QStringList{"1. c.example", "2. a.example", "3. b.example",
                                              "4. h12",       "5. h11",       "6. h10",
                                              "7. h9",        "8. h8",        "9. h7",
                                              "10. h6"}
                               << QList<double>{900, 500, 500, 120, 110, 100, 90, 80, 70, 60};
        QTest::newRow("page views")
            << int(TopByPages)
            << QStringList{"1. b.example", "2. c.example", "3. a.example", "4. h4", "5. h5",
                           "6. h6",        "7. h7",        "8. h8",        "9. h9", "10. h10"}
            << QList<double>{7, 7, 3, 1, 1, 1, 1, 1, 1, 1};
    }
    void topHosts() {
        QFETCH(int, chart);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        QChart* drawn = ChartOf(window, Chart(chart));
        // The axis and the bars run from the bottom up.
        QStringList shown =
            qobject_cast<QBarCategoryAxis*>(drawn->axes(Qt::Vertical).first())->categories();
        std::reverse(shown.begin(), shown.end());
        QList<double> heights = BarValues(drawn);
        std::reverse(heights.begin(), heights.end());
        QCOMPARE(shown, labels);
        QCOMPARE(heights, values);
    }

    // Every host and every day is named, also where the window is small and the scale large:
    // Qt Charts drops a label that would overlap its neighbour.
    void everyLabelShows_data() {
        QTest::addColumn<QByteArray>("visitorLog");
        QTest::addColumn<int>("chart");
        QTest::addColumn<Qt::Orientation>("axis");
        QTest::newRow("top by bytes") << FixtureVisitorLog() << int(TopByBytes) << Qt::Vertical;
        QTest::newRow("top by page views")
            << FixtureVisitorLog() << int(TopByPages) << Qt::Vertical;
        QTest::newRow("hosts as long as IPv6 addresses")
            << LongHostsVisitorLog() << int(TopByBytes) << Qt::Vertical;
        QTest::newRow("four days") << FixtureVisitorLog() << int(PerDay) << Qt::Horizontal;
        QTest::newRow("fourteen days") << TwoWeeksVisitorLog() << int(PerDay) << Qt::Horizontal;
        QFile classes(kClassesExample);
        QVERIFY(classes.open(QIODevice::ReadOnly));
        const QByteArray classesLog = classes.readAll();
        QTest::newRow("people and robots") << classesLog << int(PeopleAndRobots) << Qt::Horizontal;
        QTest::newRow("top robots") << classesLog << int(TopRobots) << Qt::Vertical;
    }
    void everyLabelShows() {
        QFETCH(QByteArray, visitorLog);
        QFETCH(int, chart);
        QFETCH(Qt::Orientation, axis);
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", visitorLog));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // As small as the window goes.
        window.resize(1, 1);
        QTRY_COMPARE(UnreadableLabels(ChartOf(window, Chart(chart)), axis).join(", "), QString());
    }

    void theDaysAreTickedAndKeptOffTheEdges() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", TwoWeeksVisitorLog()));
        QChart* chart = ChartOf(window, PerDay);
        auto* days = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
        QCOMPARE(PlainLabels(days), QStringList({"1\nOct", "2", "3", "4", "5", "6", "7", "8", "9",
                                                 "10", "11", "12", "13", "14"}));
        const QList<QPointF> points = qobject_cast<QLineSeries*>(chart->series().first())->points();
        // Each tick under its day's point; the first and the last point half a day inside.
        const QStringList labels = days->categoriesLabels();
        QCOMPARE(days->endValue(labels.first()), points.first().x());
        QCOMPARE(days->endValue(labels.last()), points.last().x());
        constexpr double kHalfDayMs = 12.0 * 60 * 60 * 1000;
        QCOMPARE(days->min(), points.first().x() - kHalfDayMs);
        QCOMPARE(days->max(), points.last().x() + kHalfDayMs);
    }

    // The longest bar and the highest point stay below the end of their axis.
    void theLargestValueStaysOffTheEdge_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<Qt::Orientation>("axis");
        QTest::addColumn<double>("largest");
        QTest::newRow("per hour") << int(PerHour) << Qt::Vertical << 11.0;
        QTest::newRow("per day") << int(PerDay) << Qt::Vertical << 10.0;
        QTest::newRow("top by bytes") << int(TopByBytes) << Qt::Horizontal << 900.0;
        QTest::newRow("top by page views") << int(TopByPages) << Qt::Horizontal << 7.0;
    }
    void theLargestValueStaysOffTheEdge() {
        QFETCH(int, chart);
        QFETCH(Qt::Orientation, axis);
        QFETCH(double, largest);
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        const auto* counts =
            qobject_cast<QValueAxis*>(ChartOf(window, Chart(chart))->axes(axis).first());
        QCOMPARE(counts->min(), 0.0);
        QVERIFY2(counts->max() >= largest * 1.05, qPrintable(QString::number(counts->max())));
    }

    // The host axes of the top-10 charts go without a title: their chart's title names the
    // hosts, and the room is their names'.
    void everyChartHasATitleAndAxisTitles() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        for (CTipChartView* view : window.ChartViews()) {
            QVERIFY(!view->chart()->title().isEmpty());
            const QList<QAbstractAxis*> axes = view->chart()->axes();
            QCOMPARE(axes.size(), 2);
            for (const QAbstractAxis* axis : axes)
                if (!qobject_cast<const QBarCategoryAxis*>(axis))
                    QVERIFY2(!axis->titleText().isEmpty(), qPrintable(view->chart()->title()));
        }
    }

    void tooltips_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QPointF>("value"); // where the mouse goes, on the chart's own axes
        QTest::addColumn<QString>("tip");
        const auto dayAt = [](int day, int hour) {
            return double(QDateTime(QDate(2000, 10, day), QTime(hour, 0)).toMSecsSinceEpoch());
        };
        QTest::newRow("hour") << int(PerHour) << QPointF(8, 1) << "08:00\u201308:59: 11 visits";
        QTest::newRow("one visit")
            << int(PerHour) << QPointF(23, 0.3) << "23:00\u201323:59: 1 visit";
        // A bar of height zero cannot be hovered; its place on the axis can.
        QTest::newRow("hour without visits")
            << int(PerHour) << QPointF(2, 0.5) << "02:00\u201302:59: 0 visits";
        QTest::newRow("day, nearer its noon than the next")
            << int(PerDay) << QPointF(dayAt(13, 3), 5) << "Friday, October 13, 2000: 10 visits";
        QTest::newRow("day without visits")
            << int(PerDay) << QPointF(dayAt(12, 14), 0.5) << "Thursday, October 12, 2000: 0 visits";
        QTest::newRow("top by bytes")
            << int(TopByBytes) << QPointF(100, 9) << "1. c.example: 900 bytes";
        QTest::newRow("last by page views")
            << int(TopByPages) << QPointF(0.5, 0) << "10. h10: 1 page view";
    }
    void tooltips() {
        QFETCH(int, chart);
        QFETCH(QPointF, value);
        QFETCH(QString, tip);
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CTipChartView* view = window.ChartViews().at(chart);
        // Once the chart is laid out.
        QTRY_COMPARE(TipAt(view, value), tip);
        // Off the plot there is nothing to tell.
        QCOMPARE(view->TipTextAt(QPoint(1, 1)), QString());
    }

    // Bars from a million up are drawn in millions (or billions...), and the axis says so; the
    // tooltip still gives the count to the byte.
    void largeCountsAreDrawnScaledAndToldExactly() {
        COverviewWindow& window = OpenRead(
            WriteTestFile("visitors.xml",
                          "<dataroot><visitor host=\"big\" pages=\"1\" bytes=\"2500000123\"/>"
                          "<visitor host=\"small\" pages=\"1\" bytes=\"500000000\"/></dataroot>"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CTipChartView* view = window.ChartViews().at(TopByBytes);
        QCOMPARE(BarValues(view->chart()), QList<double>({0.5, 2.500000123}));
        QCOMPARE(view->chart()->axes(Qt::Horizontal).first()->titleText(), "Bytes, in billions");
        QTRY_COMPARE(TipAt(view, QPointF(1, 1)), "1. big: 2,500,000,123 bytes");
    }

    // The chooser offers a name beside the visitor log that says which chart it is; the
    // picture is the chart alone, its own background out to the corners.
    void savesAChartAsPng_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("per hour") << int(PerHour) << "visitors-visits-per-hour.png";
        QTest::newRow("per day") << int(PerDay) << "visitors-visits-per-day.png";
        QTest::newRow("top by bytes") << int(TopByBytes) << "visitors-top-hosts-by-bytes.png";
        QTest::newRow("top by page views")
            << int(TopByPages) << "visitors-top-hosts-by-page-views.png";
        QTest::newRow("people and robots")
            << int(PeopleAndRobots) << "visitors-people-and-robots.png";
        QTest::newRow("top robots") << int(TopRobots) << "visitors-top-robots.png";
    }
    void savesAChartAsPng() {
        QFETCH(int, chart);
        QFETCH(QString, proposed);
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        WaitForCharts(window);
        const QString target = TestPath("chart.png");
        ChooserStandIn chooser(target);
        MessageBoxRecorder boxes;
        CTipChartView* view = window.ChartViews().at(chart);
        // Through the chart's context menu, as the user would.
        QCOMPARE(view->actions().size(), 1);
        QCOMPARE(view->actions().first()->text(), "Save as PNG...");
        view->actions().first()->trigger();

        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(chooser.requests.size(), 1);
        const FileDialogRequest& asked = chooser.requests.first();
        QCOMPARE(asked.mode, FileDialogMode::Save);
        QCOMPARE(asked.defaultSuffix, "png");
        QCOMPARE(QDir(asked.startFolder).filePath(asked.proposedName), TestPath(proposed));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        const QImage image(target);
        QCOMPARE(image.size(), (view->chart()->size() * view->devicePixelRatioF()).toSize());
        const QColor background = BackgroundColour(view->chart());
        QVERIFY(background != window.palette().color(QPalette::Window));
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            QCOMPARE(image.pixelColor(corner), background);
        // Nothing but the visitor log and the picture: no temporary file stays behind.
        QCOMPARE(QDir(TestFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"chart.png", "visitors.xml"}));
    }

    void aPictureThatCannotBeSavedIsTold() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        const QString folder = TestPath("missing");
        const QString target = folder + "/hours.png";
        ChooserStandIn chooser(target);
        MessageBoxRecorder boxes;
        WaitForCharts(window);
        window.SaveChartAsPng(window.ChartViews().at(PerDay));
        QCOMPARE(boxes.texts, QStringList("Cannot save the picture \u201C" + target +
                                          "\u201D: the folder \u201C" + folder +
                                          "\u201D: No such file or directory."));
        QVERIFY(!QFile::exists(target));
    }

    // Save Report... writes the visitor log's HTML report where the user says, offering its name
    // with .html beside it, and then offers to open it; a report that cannot be written is told.
    void savesTheReport_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("told");
        QTest::newRow("saved") << "report.html"
                               << "The report \u201C%1\u201D was saved. Open it in the browser?";
        QTest::newRow("no such folder") << "missing/report.html"
                                        << "Cannot write the report \u201C%1\u201D";
    }
    void savesTheReport() {
        QFETCH(QString, target);
        QFETCH(QString, told);
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", FixtureVisitorLog()));
        const QString path = TestPath(target);
        ChooserStandIn chooser(path);
        ModalAnswerer answerer; // No, the default: no browser opens in a test
        auto* button = window.findChild<QPushButton*>(QStringLiteral("SaveReport"));
        QVERIFY(button);
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, kReadTimeoutMs);
        QVERIFY2(answerer.Texts()[0].startsWith(told.arg(path)), qPrintable(answerer.Texts()[0]));
        QCOMPARE(chooser.requests.size(), 1);
        const FileDialogRequest& asked = chooser.requests.first();
        QCOMPARE(asked.defaultSuffix, "html");
        QCOMPARE(QDir(asked.startFolder).filePath(asked.proposedName), TestPath("visitors.html"));
        QFile file(path);
        QCOMPARE(file.open(QIODevice::ReadOnly), !target.startsWith("missing"));
        if (file.isOpen())
            QVERIFY(file.readAll().startsWith("<!DOCTYPE html>"));
    }

    // The saved report tells who made the visits, with the database the window uses.
    void theSavedReportTellsWhoMadeTheVisits() {
        const ScopedVariable database("TALLYVANE_GEO_DB", kTestCountries);
        COverviewWindow& window = OpenRead(kClassesExample);
        const QString path = TestPath("report.html");
        ChooserStandIn chooser(path);
        ModalAnswerer answerer;
        auto* button = window.findChild<QPushButton*>(QStringLiteral("SaveReport"));
        QVERIFY(button);
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 1, kReadTimeoutMs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        for (const char* part :
             {"<title>Kind Robots: 4 visits</title>", "<title>Browser Firefox: 2 visits</title>",
              "<title>System Ubuntu: 2 visits</title>", "<title>Robot curl: 1 visits</title>",
              "<title>Country JP Japan: 1 visits</title>"})
            QVERIFY2(html.contains(part), part);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void aFileThatCannotBeReadIsTold() {
        COverviewWindow& window = OpenRead(WriteTestFile("visitors.xml", "<html/>"));
        QCOMPARE(StatusText(window), "Cannot load the visitor log \u201C" +
                                         TestPath("visitors.xml") +
                                         "\u201D: it is not a visitor log (its root element is "
                                         "<html>).");
        QVERIFY(window.ChartViews().isEmpty());
    }

    // Closed while reading, the window goes at once and is deleted once the reading has ended.
    void closedWhileReading() {
        const QString path = WriteTestFile("large.xml", LargeVisitorLog());
        QPointer<COverviewWindow> window = new COverviewWindow(path.toStdString(), &Dlg());
        window->show();
        QCOMPARE(StatusText(*window), "Reading...");
        QVERIFY(window->IsReading());
        window->close();
        QVERIFY(!window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), kReadTimeoutMs);
    }

    // The main window quitting while an overview reads waits for the reading, then ends.
    void endedWithTheMainWindowWhileReading() {
        const QString path = WriteTestFile("large.xml", LargeVisitorLog());
        QPointer<COverviewWindow> window = new COverviewWindow(path.toStdString(), &Dlg());
        window->show();
        QVERIFY(window->IsReading());
        DestroyDialog();
        QVERIFY(window.isNull());
    }

    // Who made the visits, counted visit by visit: the robots.txt fetch is a robot's, the same
    // browser's next visit a person's, the empty agents neither's.
    void whoMadeTheVisits_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QStringList>("labels"); // first at the top, or from the left
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("people and robots")
            << int(PeopleAndRobots) << QStringList{"People", "Robots", "Unidentified"}
            << QList<double>{2, 4, 2};
        QTest::newRow("browsers") << int(TopBrowsers) << QStringList{"1. Firefox"}
                                  << QList<double>{2};
        QTest::newRow("systems") << int(TopSystems) << QStringList{"1. Ubuntu"} << QList<double>{2};
        QTest::newRow("robots") << int(TopRobots)
                                << QStringList{"1. Googlebot", "2. curl", "3. Firefox"}
                                << QList<double>{2, 1, 1};
        // The robots' countries and the unplaced host's count for none; a tie in file order.
        QTest::newRow("countries")
            << int(TopCountries) << QStringList{"1. JP Japan", "2. DE Germany"}
            << QList<double>{1, 1};
    }
    void whoMadeTheVisits() {
        QFETCH(int, chart);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        const ScopedVariable database("TALLYVANE_GEO_DB", kTestCountries);
        COverviewWindow& window = OpenRead(kClassesExample);
        QCOMPARE(window.ChartViews().size(), 9);
        QChart* drawn = ChartOf(window, Chart(chart));
        auto* names = qobject_cast<QBarCategoryAxis*>(
            drawn->axes(chart == PeopleAndRobots ? Qt::Horizontal : Qt::Vertical).first());
        QStringList shown = names->categories();
        QList<double> heights = BarValues(drawn);
        // The horizontal bars run from the bottom up.
        if (chart != PeopleAndRobots) {
            std::reverse(shown.begin(), shown.end());
            std::reverse(heights.begin(), heights.end());
        }
        QCOMPARE(shown, labels);
        QCOMPARE(heights, values);
    }

    void whoMadeTheVisitsTooltips_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<QPointF>("value");
        QTest::addColumn<QString>("tip");
        QTest::newRow("robots") << int(PeopleAndRobots) << QPointF(1, 2) << "Robots: 4 visits";
        QTest::newRow("unidentified")
            << int(PeopleAndRobots) << QPointF(2, 1) << "Unidentified: 2 visits";
        QTest::newRow("first robot") << int(TopRobots) << QPointF(1, 2) << "1. Googlebot: 2 visits";
        QTest::newRow("browser") << int(TopBrowsers) << QPointF(1, 0) << "1. Firefox: 2 visits";
    }
    void whoMadeTheVisitsTooltips() {
        QFETCH(int, chart);
        QFETCH(QPointF, value);
        QFETCH(QString, tip);
        COverviewWindow& window = OpenRead(kClassesExample);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(TipAt(window.ChartViews().at(chart), value), tip);
    }

    // The country chart draws from the database chosen in Options, not from the one the
    // variable names.
    void countriesFromChosenDatabase() {
        const ScopedVariable database(
            "TALLYVANE_GEO_DB", WriteTestFile("damaged", "not what it should be").toLocal8Bit());
        ConversionChoices choices;
        choices.strCountryDatabase = kTestCountries.toStdString();
        RememberConversionChoices(choices);
        COverviewWindow& window = OpenRead(kClassesExample);
        QVERIFY2(!StatusText(window).contains("Warning: "), qPrintable(StatusText(window)));
        auto* names = qobject_cast<QBarCategoryAxis*>(
            ChartOf(window, TopCountries)->axes(Qt::Vertical).first());
        // The horizontal bars run from the bottom up.
        QCOMPARE(names->categories(), QStringList({"2. DE Germany", "1. JP Japan"}));
    }

    // A data set or database that cannot be read is named once, under the counts; the charts
    // that do without it are drawn all the same.
    void unreadableClassSources_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("charts");
        QTest::newRow("agent data set")
            << QByteArray("TALLYVANE_UAP_REGEXES") << "cannot read the agent data set '%1'" << 8;
        QTest::newRow("country database")
            << QByteArray("TALLYVANE_GEO_DB") << "cannot read country database '%1'" << 8;
    }
    void unreadableClassSources() {
        QFETCH(QByteArray, variable);
        QFETCH(QString, warning);
        QFETCH(int, charts);
        const QString damaged = WriteTestFile("damaged", "not what it should be");
        const ScopedVariable source(variable.constData(), damaged.toLocal8Bit());
        COverviewWindow& window = OpenRead(kClassesExample);
        QCOMPARE(window.ChartViews().size(), charts);
        const QString status = StatusText(window);
        QCOMPARE(status.count("Warning: "), 1);
        QVERIFY2(status.contains("<br>Warning: " + warning.arg(damaged)), qPrintable(status));
        QCOMPARE(BarValues(ChartOf(window, PerHour)).size(), 24);
    }
};

QTEST_MAIN(OverviewWindowTest)
#include "OverviewWindowTest.moc"
