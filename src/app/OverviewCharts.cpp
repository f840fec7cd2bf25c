#include "app/OverviewCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

#include "dialogkit/TextConversion.h"

namespace {

// Up to this many days, each day's point is drawn as a dot as well.
constexpr std::size_t kMostDaysWithDots = 62;
// The day axis labels at most this many days.
constexpr int kMostDayTicks = 7;
// A host name longer than this is cut on the axis; the tooltip gives it whole.
constexpr int kLongestHostLabel = 40;
// Up to this count a value axis ticks every whole number; beyond, at round steps.
constexpr std::uint64_t kMostUnitTicks = 10;
// Beyond this count an axis label is written with three significant digits.
constexpr double kLargestPlainLabel = 1e7;

void ShowTip(bool bShown, const QString& text) {
    if (bShown)
        QToolTip::showText(QCursor::pos(), text);
    else
        QToolTip::hideText();
}

// A value axis from 0 to largest whose labels are whole numbers.
QValueAxis* CreateCountAxis(const QString& title, std::uint64_t largest) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(static_cast<double>(largest) < kLargestPlainLabel ? QStringLiteral("%.0f")
                                                                           : QStringLiteral("%.3g"));
    if (largest <= kMostUnitTicks) {
        const std::uint64_t top = std::max<std::uint64_t>(largest, 1);
        axis->setRange(0, static_cast<double>(top));
        axis->setTickCount(static_cast<int>(top) + 1);
    } else {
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
    return QLocale().toString(static_cast<qulonglong>(count)) + QLatin1Char(' ') +
           (count == 1 ? singular : plural);
}

std::unique_ptr<QChart> CreateVisitsPerHourChart(const VisitorLogOverview& overview) {
    auto chart = CreateChart(QStringLiteral("Visits per hour of the day"));
    auto* visits = new QBarSet(QStringLiteral("Visits"));
    QStringList hours;
    for (std::size_t hour = 0; hour < overview.visitsPerHour.size(); ++hour) {
        *visits << static_cast<double>(overview.visitsPerHour[hour]);
        hours << QString::number(hour);
    }
    auto* series = new QBarSeries;
    series->append(visits);
    chart->addSeries(series);

    auto* hourAxis = new QBarCategoryAxis;
    hourAxis->setTitleText(QStringLiteral("Hour of the day, on the clock of each visit's log"));
    hourAxis->append(hours);
    Attach(*chart, series, hourAxis, Qt::AlignBottom);
    const auto busiest = *std::max_element(overview.visitsPerHour.begin(), overview.visitsPerHour.end());
    Attach(*chart, series, CreateCountAxis(QStringLiteral("Visits"), busiest), Qt::AlignLeft);

    QObject::connect(visits, &QBarSet::hovered, visits,
                     [perHour = overview.visitsPerHour](bool bShown, int hour) {
                         ShowTip(bShown, QStringLiteral("%1:00\u2013%1:59: %2")
                                             .arg(hour, 2, 10, QLatin1Char('0'))
                                             .arg(CountWithUnit(perHour[static_cast<std::size_t>(hour)],
                                                                QStringLiteral("visit"),
                                                                QStringLiteral("visits"))));
                     });
    return chart;
}

std::unique_ptr<QChart> CreateVisitsPerDayChart(const VisitorLogOverview& overview) {
    auto chart = CreateChart(QStringLiteral("Visits per day"));
    const std::vector<std::uint64_t>& perDay = overview.visitsPerDay;
    if (perDay.empty())
        return chart;
    const QDate firstDate = DayDate(overview.firstDay);
    const std::size_t dayCount = perDay.size();
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("Visits"));
    QList<QPointF> points;
    for (std::size_t i = 0; i < dayCount; ++i) {
        // Inside a run of days without visits the line lies flat on the axis: the run's two
        // ends draw it, however many years a stray date makes it last.
        const bool insideQuietRun =
            perDay[i] == 0 && i > 0 && i + 1 < dayCount && perDay[i - 1] == 0 && perDay[i + 1] == 0;
        if (!insideQuietRun)
            points.append({DayPosition(firstDate.addDays(static_cast<qint64>(i))),
                           static_cast<double>(perDay[i])});
    }
    series->replace(points);
    series->setPointsVisible(dayCount <= kMostDaysWithDots);
    chart->addSeries(series);

    auto* dayAxis = new QDateTimeAxis;
    dayAxis->setTitleText(QStringLiteral("Day, on the clock of each visit's log"));
    dayAxis->setFormat(QStringLiteral("d MMM yyyy"));
    const QDate lastDate = firstDate.addDays(static_cast<qint64>(dayCount - 1));
    // A single day gets a day's room on either side, so that its point is not on the edge.
    const int margin = dayCount == 1 ? 1 : 0;
    dayAxis->setRange(QDateTime(firstDate.addDays(-margin), QTime(12, 0)),
                      QDateTime(lastDate.addDays(margin), QTime(12, 0)));
    dayAxis->setTickCount(DayTickCount(dayCount + 2 * static_cast<std::size_t>(margin)));
    Attach(*chart, series, dayAxis, Qt::AlignBottom);
    const auto busiest = *std::max_element(perDay.begin(), perDay.end());
    Attach(*chart, series, CreateCountAxis(QStringLiteral("Visits"), busiest), Qt::AlignLeft);

    const auto shared = std::make_shared<const std::vector<std::uint64_t>>(perDay);
    QObject::connect(series, &QLineSeries::hovered, series,
                     [shared, firstDate](const QPointF& point, bool bShown) {
                         // The nearest day's noon is the one on the same date as the point.
                         const QDate date =
                             QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(point.x())).date();
                         const qint64 index = std::clamp<qint64>(
                             firstDate.daysTo(date), 0, static_cast<qint64>(shared->size()) - 1);
                         ShowTip(bShown, QStringLiteral("%1: %2").arg(
                                             QLocale().toString(firstDate.addDays(index),
                                                                QLocale::LongFormat),
                                             CountWithUnit((*shared)[static_cast<std::size_t>(index)],
                                                           QStringLiteral("visit"),
                                                           QStringLiteral("visits"))));
                     });
    return chart;
}

std::unique_ptr<QChart> CreateTopHostsChart(const std::vector<HostCount>& hosts,
                                            const HostChartTexts& texts) {
    auto chart = CreateChart(texts.title);
    auto* counts = new QBarSet(texts.countAxis);
    QStringList labels;
    // The axis lists its first category at the bottom.
    for (std::size_t rank = hosts.size(); rank-- > 0;) {
        labels << HostLabel(rank, hosts[rank].host);
        *counts << static_cast<double>(hosts[rank].count);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(counts);
    chart->addSeries(series);

    auto* hostAxis = new QBarCategoryAxis;
    hostAxis->setTitleText(QStringLiteral("Host"));
    hostAxis->append(labels);
    Attach(*chart, series, hostAxis, Qt::AlignLeft);
    Attach(*chart, series, CreateCountAxis(texts.countAxis, hosts.empty() ? 0 : hosts.front().count),
           Qt::AlignBottom);

    QObject::connect(counts, &QBarSet::hovered, counts, [hosts, texts](bool bShown, int index) {
        const std::size_t rank = hosts.size() - 1 - static_cast<std::size_t>(index);
        ShowTip(bShown, QStringLiteral("%1. %2: %3")
                            .arg(rank + 1)
                            .arg(ToQString(hosts[rank].host),
                                 CountWithUnit(hosts[rank].count, texts.unitSingular,
                                               texts.unitPlural)));
    });
    return chart;
}
