#include "app/overview/OverviewCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "app/common/NumberText.h"
#include "app/overview/DayTicks.h"
#include "dialogkit/TextConversion.h"

namespace {

// The hour axis names every third hour.
constexpr std::size_t kHoursPerLabel = 3;
// Up to this many days, each day's point is drawn as a dot as well.
constexpr std::size_t kMostDaysWithDots = 62;
// A host name longer than this is cut on the axis; the tooltip gives it whole.
constexpr int kLongestHostLabel = 40;
// Below this count a value axis ticks every whole number; from it on, at round steps. More
// whole numbers would crowd a short axis.
constexpr std::uint64_t kLeastRoundSteps = 5;
// A value axis reaches this far beyond the largest count, so that the largest bar or point
// stays clear of the plot's edge.
constexpr double kHeadroom = 1.05;
// Room between two axis labels, in pixels, so that they do not touch; Qt Charts draws each
// with a margin of its own on either side of the text.
constexpr qreal kLabelGap = 4;
constexpr qreal kLabelMargin = 4;

// The bar at a position on a bar series' category scale, where bar i stands at i.
std::optional<std::size_t> IndexAt(double position, std::size_t count) {
    const double nearest = std::round(position);
    if (nearest < 0 || nearest >= static_cast<double>(count))
        return std::nullopt;
    return static_cast<std::size_t>(nearest);
}

// Counts from a million up are drawn in millions, billions or trillions, so that the axis
// labels stay short.
struct CountScale {
    double divisor;
    QString unitWords; // ", in millions"; empty for plain counts
};

CountScale ScaleFor(std::uint64_t largest) {
    const std::pair<double, const char*> scales[] = {
        {1e12, ", in trillions"}, {1e9, ", in billions"}, {1e6, ", in millions"}};
    for (const auto& [divisor, words] : scales)
        if (static_cast<double>(largest) >= divisor)
            return {divisor, QString::fromLatin1(words)};
    return {1, {}};
}

double Scaled(std::uint64_t count, const CountScale& scale) {
    return static_cast<double>(count) / scale.divisor;
}

// A value axis from 0 to beyond largest, in the scale's unit.
QValueAxis* CreateCountAxis(const QString& title, std::uint64_t largest, const CountScale& scale) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title + scale.unitWords);
    axis->setLabelFormat(scale.divisor > 1 ? QStringLiteral("%.3g") : QStringLiteral("%.0f"));
    if (scale.divisor == 1 && largest < kLeastRoundSteps) {
        // Every whole number up to one more than the largest, and no fractions between them.
        const std::uint64_t top = largest + 1;
        axis->setRange(0, static_cast<double>(top));
        axis->setTickCount(static_cast<int>(top) + 1);
    } else {
        axis->setRange(0, Scaled(largest, scale) * kHeadroom);
        axis->applyNiceNumbers();
    }
    return axis;
}

std::unique_ptr<QChart> CreateChart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    chart->legend()->hide();
    return chart;
}

void Attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* axis, Qt::Alignment side) {
    chart.addAxis(axis, side);
    series->attachAxis(axis);
}

QDate DayDate(std::int64_t day) {
    return QDate(1970, 1, 1).addDays(day);
}

// A day's place on the time axis: its noon in the computer's zone, which the axis shows dates
// in. Noon, unlike midnight, exists on every day, whatever a clock change skips.
double DayPosition(const QDate& date) {
    return static_cast<double>(QDateTime(date, QTime(12, 0)).toMSecsSinceEpoch());
}

// Qt Charts gives an axis on the left at most a share of the chart's width, and labels wider
// than that run off the chart's edge (long host names, at 150 % most of all). Each layout moves
// the chart's left margin by what the labels lack, or by what they have to spare once the chart
// has grown, down to the margin it started with; the plot moves a little less than the margin,
// so the steps shrink and end within a pixel.
void KeepRoomLeftOfPlot(QChart& chart, const QStringList& labels, const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const int leastMargin = chart.margins().left();
    QObject::connect(
        &chart, &QChart::plotAreaChanged, &chart,
        [&chart, widest, leastMargin](const QRectF& plot) {
            const qreal lacking = widest + 2 * kLabelMargin + kLabelGap - plot.left();
            QMargins margins = chart.margins();
            const int left =
                std::max(leastMargin, margins.left() + static_cast<int>(std::ceil(lacking)));
            if (left == margins.left())
                return;
            margins.setLeft(left);
            // Not from within the layout that reports the plot.
            QMetaObject::invokeMethod(
                &chart, [&chart, margins] { chart.setMargins(margins); }, Qt::QueuedConnection);
        });
}

// Axis labels are drawn as HTML: a label of several lines, each centred under the tick.
QString LabelHtml(const QString& label) {
    return QStringLiteral("<center>%1</center>")
        .arg(label.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

// The day axis: its ticks at the noons of ChooseDayTicks' days, labelled under them, and its
// ends that far beyond the first and the last day.
QCategoryAxis* CreateDayAxis(const QDate& firstDate, const QDate& lastDate, const DayTicks& ticks) {
    auto* axis = new QCategoryAxis;
    constexpr double kDayMs = 24.0 * 60 * 60 * 1000;
    axis->setRange(DayPosition(firstDate) - ticks.padding * kDayMs,
                   DayPosition(lastDate) + ticks.padding * kDayMs);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (const DayTick& tick : ticks.ticks)
        axis->append(LabelHtml(tick.label), DayPosition(tick.date));
    return axis;
}

// The least plot width at which Qt Charts shows every label of the day axis whole: it cuts a
// label wider than the room between two ticks, and drops the first one if it reaches past the
// axis' start.
qreal SmallestDayPlotWidth(const QDate& firstDate, const QDate& lastDate, const DayTicks& ticks,
                           const QFont& font) {
    const QFontMetricsF metrics(font);
    const auto width = [&metrics](const DayTick& tick) {
        qreal widest = 0;
        for (const QString& line : tick.label.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest + 2 * kLabelMargin;
    };
    const std::vector<DayTick>& all = ticks.ticks;
    qreal perDay = width(all.front()) / 2 /
                   (ticks.padding + static_cast<double>(firstDate.daysTo(all.front().date)));
    for (std::size_t i = 1; i < all.size(); ++i) {
        const auto apart = static_cast<double>(all[i - 1].date.daysTo(all[i].date));
        perDay = std::max(perDay, (std::max(width(all[i - 1]), width(all[i])) + kLabelGap) / apart);
    }
    return perDay * (static_cast<double>(firstDate.daysTo(lastDate)) + 2 * ticks.padding);
}

QString HostLabel(std::size_t rank, const std::string& host) {
    QString name = ToQString(host);
    if (name.size() > kLongestHostLabel)
        name = name.left(kLongestHostLabel - 1) + QChar(0x2026);
    // The rank keeps labels apart when hand-edited logs repeat a host.
    return QStringLiteral("%1. %2").arg(rank + 1).arg(name);
}

} // namespace

QString CountWithUnit(std::uint64_t count, const QString& singular, const QString& plural) {
    return GroupedNumber(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

OverviewChart CreateVisitsPerHourChart(const VisitorLogOverview& overview) {
    auto chart = CreateChart(QStringLiteral("Visits per hour of the day"));
    const std::uint64_t busiest =
        *std::max_element(overview.visitsPerHour.begin(), overview.visitsPerHour.end());
    const CountScale scale = ScaleFor(busiest);
    auto* visits = new QBarSet(QStringLiteral("Visits"));
    for (const std::uint64_t count : overview.visitsPerHour)
        *visits << Scaled(count, scale);
    auto* series = new QBarSeries;
    series->append(visits);
    chart->addSeries(series);

    // Bar h stands at h on a value axis; 24 labels would not fit beside each other, so every
    // third hour is named, under its bar.
    auto* hourAxis = new QCategoryAxis;
    hourAxis->setTitleText(QStringLiteral("Hour of the day, on the clock of each visit's log"));
    hourAxis->setRange(-0.5, static_cast<double>(overview.visitsPerHour.size()) - 0.5);
    hourAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (std::size_t hour = 0; hour < overview.visitsPerHour.size(); hour += kHoursPerLabel)
        hourAxis->append(QString::number(hour), static_cast<double>(hour));
    hourAxis->setGridLineVisible(false);
    Attach(*chart, series, hourAxis, Qt::AlignBottom);
    Attach(*chart, series, CreateCountAxis(QStringLiteral("Visits"), busiest, scale),
           Qt::AlignLeft);

    ChartTipText tip = [perHour = overview.visitsPerHour](const QPointF& value) {
        const std::optional<std::size_t> hour = IndexAt(value.x(), perHour.size());
        if (!hour)
            return QString();
        return QStringLiteral("%1:00\u2013%1:59: %2")
            .arg(static_cast<int>(*hour), 2, 10, QLatin1Char('0'))
            .arg(CountWithUnit(perHour[*hour], QStringLiteral("visit"), QStringLiteral("visits")));
    };
    return {std::move(chart), std::move(tip), QStringLiteral("visits-per-hour"), {}};
}

OverviewChart CreateVisitsPerDayChart(const VisitorLogOverview& overview) {
    auto chart = CreateChart(QStringLiteral("Visits per day"));
    const std::vector<std::uint64_t>& perDay = overview.visitsPerDay;
    if (perDay.empty())
        return {std::move(chart),
                [](const QPointF&) { return QString(); },
                QStringLiteral("visits-per-day"),
                {}};
    const QDate firstDate = DayDate(overview.firstDay);
    const std::size_t dayCount = perDay.size();
    const std::uint64_t busiest = *std::max_element(perDay.begin(), perDay.end());
    const CountScale scale = ScaleFor(busiest);
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Visits"));
    QList<QPointF> points;
    for (std::size_t i = 0; i < dayCount; ++i) {
        // Inside a run of days without visits the line lies flat on the axis: the run's two
        // ends draw it, however many years a stray date makes it last.
        const bool insideQuietRun =
            perDay[i] == 0 && i > 0 && i + 1 < dayCount && perDay[i - 1] == 0 && perDay[i + 1] == 0;
        if (!insideQuietRun)
            points.append(
                {DayPosition(firstDate.addDays(static_cast<qint64>(i))), Scaled(perDay[i], scale)});
    }
    series->replace(points);
    series->setPointsVisible(dayCount <= kMostDaysWithDots);
    chart->addSeries(series);

    const QDate lastDate = firstDate.addDays(static_cast<qint64>(dayCount - 1));
    const DayTicks ticks = ChooseDayTicks(firstDate, lastDate);
    QCategoryAxis* dayAxis = CreateDayAxis(firstDate, lastDate, ticks);
    // Within one year the year goes into the title, which leaves the labels room.
    dayAxis->setTitleText(
        firstDate.year() == lastDate.year()
            ? QStringLiteral("Day of %1, on the clock of each visit's log").arg(firstDate.year())
            : QStringLiteral("Day, on the clock of each visit's log"));
    Attach(*chart, series, dayAxis, Qt::AlignBottom);
    Attach(*chart, series, CreateCountAxis(QStringLiteral("Visits"), busiest, scale),
           Qt::AlignLeft);
    // The chart's theme has given the axis its font.
    const QSizeF smallestPlot(
        SmallestDayPlotWidth(firstDate, lastDate, ticks, dayAxis->labelsFont()), 0);

    ChartTipText tip = [perDay, firstDate](const QPointF& value) {
        // The nearest day's noon is the one on the same date as the point.
        const QDate date = QDateTime::fromMSecsSinceEpoch(std::llround(value.x())).date();
        const qint64 index = firstDate.daysTo(date);
        if (index < 0 || index >= static_cast<qint64>(perDay.size()))
            return QString();
        return QStringLiteral("%1: %2").arg(QLocale().toString(date, QLocale::LongFormat),
                                            CountWithUnit(perDay[static_cast<std::size_t>(index)],
                                                          QStringLiteral("visit"),
                                                          QStringLiteral("visits")));
    };
    return {std::move(chart), std::move(tip), QStringLiteral("visits-per-day"), smallestPlot};
}

OverviewChart CreateTopHostsChart(const std::vector<HostCount>& hosts,
                                  const HostChartTexts& texts) {
    auto chart = CreateChart(texts.title);
    const std::uint64_t largest = hosts.empty() ? 0 : hosts.front().count;
    const CountScale scale = ScaleFor(largest);
    auto* counts = new QBarSet(texts.countAxis);
    QStringList labels;
    // The axis lists its first category at the bottom.
    for (std::size_t rank = hosts.size(); rank-- > 0;) {
        labels << HostLabel(rank, hosts[rank].host);
        *counts << Scaled(hosts[rank].count, scale);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(counts);
    chart->addSeries(series);

    // No axis title: the chart's title says they are hosts, and a title beside names as long
    // as an IPv6 address would only take their room.
    auto* hostAxis = new QBarCategoryAxis;
    // Cut host names would all end in the same dots; kLongestHostLabel bounds them instead.
    hostAxis->setTruncateLabels(false);
    hostAxis->append(labels);
    // With nothing ranked (a log without robots) the axis would be drawn as a stray line in the
    // chart's corner.
    hostAxis->setVisible(!labels.isEmpty());
    Attach(*chart, series, hostAxis, Qt::AlignLeft);
    Attach(*chart, series, CreateCountAxis(texts.countAxis, largest, scale), Qt::AlignBottom);
    KeepRoomLeftOfPlot(*chart, labels, hostAxis->labelsFont());
    // Every host's name above the next; the chart's theme has given the axis its font.
    const QSizeF smallestPlot(0, static_cast<qreal>(labels.size()) *
                                     (QFontMetricsF(hostAxis->labelsFont()).height() + kLabelGap));

    ChartTipText tip = [hosts, texts](const QPointF& value) {
        // Bar i from the bottom stands at i.
        const std::optional<std::size_t> index = IndexAt(value.y(), hosts.size());
        if (!index)
            return QString();
        const std::size_t rank = hosts.size() - 1 - *index;
        return QStringLiteral("%1. %2: %3")
            .arg(rank + 1)
            .arg(ToQString(hosts[rank].host),
                 CountWithUnit(hosts[rank].count, texts.unitSingular, texts.unitPlural));
    };
    return {std::move(chart), std::move(tip), texts.fileNamePart, smallestPlot};
}

OverviewChart CreateVisitKindsChart(const std::vector<SeriesPoint>& kinds) {
    auto chart = CreateChart(QStringLiteral("Visits of people and robots"));
    std::uint64_t largest = 0;
    for (const SeriesPoint& kind : kinds)
        largest = std::max(largest, kind.value);
    const CountScale scale = ScaleFor(largest);
    auto* visits = new QBarSet(QStringLiteral("Visits"));
    QStringList labels;
    for (const SeriesPoint& kind : kinds) {
        labels << ToQString(kind.label);
        *visits << Scaled(kind.value, scale);
    }
    auto* series = new QBarSeries;
    series->append(visits);
    chart->addSeries(series);
    auto* kindAxis = new QBarCategoryAxis;
    kindAxis->setTitleText(QStringLiteral("Who made the visit, as its agent and request tell"));
    // Cut, "Unidentified" and the others would lose the words that tell them apart; the view
    // keeps the room for them whole instead.
    kindAxis->setTruncateLabels(false);
    kindAxis->append(labels);
    Attach(*chart, series, kindAxis, Qt::AlignBottom);
    Attach(*chart, series, CreateCountAxis(QStringLiteral("Visits"), largest, scale),
           Qt::AlignLeft);
    // Each kind's name under its bar: Qt Charts drops a label wider than its bar's room. The
    // chart's theme has given the axis its font.
    const QFontMetricsF metrics(kindAxis->labelsFont());
    qreal widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const QSizeF smallestPlot(
        static_cast<qreal>(labels.size()) * (widest + 2 * kLabelMargin + kLabelGap), 0);

    ChartTipText tip = [labels, kinds](const QPointF& value) {
        const std::optional<std::size_t> index = IndexAt(value.x(), kinds.size());
        if (!index)
            return QString();
        return QStringLiteral("%1: %2").arg(
            labels[static_cast<qsizetype>(*index)],
            CountWithUnit(kinds[*index].value, QStringLiteral("visit"), QStringLiteral("visits")));
    };
    return {std::move(chart), std::move(tip), QStringLiteral("people-and-robots"), smallestPlot};
}

OverviewChart CreateTopNamesChart(const std::vector<SeriesPoint>& names,
                                  const HostChartTexts& texts) {
    std::vector<HostCount> ranked;
    ranked.reserve(names.size());
    for (const SeriesPoint& name : names)
        ranked.push_back({name.label, name.value});
    return CreateTopHostsChart(ranked, texts);
}
