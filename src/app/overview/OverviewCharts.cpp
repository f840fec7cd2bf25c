#include "app/overview/OverviewCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/common/NumberText.h"
#include "dialogkit/TextConversion.h"

namespace {

// The hour axis names every third hour.
constexpr std::size_t kHoursPerLabel = 3;
// Up to this many days, each day's point is drawn as a dot as well.
constexpr std::size_t kMostDaysWithDots = 62;
// The day axis labels at most this many days.
constexpr int kMostDayTicks = 7;
// A host name longer than this is cut on the axis; the tooltip gives it whole.
constexpr int kLongestHostLabel = 40;
// Up to this count a value axis ticks every whole number; beyond, at round steps.
constexpr std::uint64_t kMostUnitTicks = 10;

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

// A value axis from 0 to largest, in the scale's unit.
QValueAxis* CreateCountAxis(const QString& title, std::uint64_t largest, const CountScale& scale) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title + scale.unitWords);
    if (scale.divisor > 1) {
        axis->setLabelFormat(QStringLiteral("%.3g"));
        axis->setRange(0, Scaled(largest, scale));
        axis->applyNiceNumbers();
    } else if (largest <= kMostUnitTicks) {
        // Every whole number, and no fractions between them.
        const std::uint64_t top = std::max<std::uint64_t>(largest, 1);
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setRange(0, static_cast<double>(top));
        axis->setTickCount(static_cast<int>(top) + 1);
    } else {
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setRange(0, static_cast<double>(largest));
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

// The most ticks up to kMostDayTicks that fall on whole days from the first to the last.
int DayTickCount(std::size_t days) {
    const std::size_t steps = days - 1;
    for (int ticks = kMostDayTicks; ticks > 2; --ticks)
        if (steps % static_cast<std::size_t>(ticks - 1) == 0)
            return ticks;
    return 2;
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
    return GroupedNumber(count) + QLatin1Char(' ') +
           (count == 1 ? singular : plural);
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
    return {std::move(chart), std::move(tip)};
}

OverviewChart CreateVisitsPerDayChart(const VisitorLogOverview& overview) {
    auto chart = CreateChart(QStringLiteral("Visits per day"));
    const std::vector<std::uint64_t>& perDay = overview.visitsPerDay;
    if (perDay.empty())
        return {std::move(chart), [](const QPointF&) { return QString(); }};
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

    auto* dayAxis = new QDateTimeAxis;
    const QDate lastDate = firstDate.addDays(static_cast<qint64>(dayCount - 1));
    // Within one year the year goes into the title, which leaves the labels room.
    if (firstDate.year() == lastDate.year()) {
        dayAxis->setTitleText(
            QStringLiteral("Day of %1, on the clock of each visit's log").arg(firstDate.year()));
        dayAxis->setFormat(QStringLiteral("d MMM"));
    } else {
        dayAxis->setTitleText(QStringLiteral("Day, on the clock of each visit's log"));
        dayAxis->setFormat(QStringLiteral("MMM yyyy"));
    }
    // A single day gets a day's room on either side, so that its point is not on the edge.
    const int margin = dayCount == 1 ? 1 : 0;
    dayAxis->setRange(QDateTime(firstDate.addDays(-margin), QTime(12, 0)),
                      QDateTime(lastDate.addDays(margin), QTime(12, 0)));
    dayAxis->setTickCount(DayTickCount(dayCount + 2 * static_cast<std::size_t>(margin)));
    Attach(*chart, series, dayAxis, Qt::AlignBottom);
    Attach(*chart, series, CreateCountAxis(QStringLiteral("Visits"), busiest, scale),
           Qt::AlignLeft);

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
    return {std::move(chart), std::move(tip)};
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

    auto* hostAxis = new QBarCategoryAxis;
    hostAxis->setTitleText(QStringLiteral("Host"));
    // Cut host names would all end in the same dots; kLongestHostLabel bounds them instead.
    hostAxis->setTruncateLabels(false);
    hostAxis->append(labels);
    Attach(*chart, series, hostAxis, Qt::AlignLeft);
    Attach(*chart, series, CreateCountAxis(texts.countAxis, largest, scale), Qt::AlignBottom);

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
    return {std::move(chart), std::move(tip)};
}
