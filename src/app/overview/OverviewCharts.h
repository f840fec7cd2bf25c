#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "analyze/OverviewSeries.h"
#include "analyze/VisitorLogOverview.h"

#include "app/overview/TipChartView.h"

// The Overview window's charts. Each has a title and axis titles, and a tooltip text for the
// value under the mouse: the bars' and the points' heights are drawn as floating point, which
// cannot hold every 64-bit count, so the tooltip gives the count itself.
struct OverviewChart {
    std::unique_ptr<QChart> chart;
    ChartTipText tip;
    // Names the chart in the name of its saved picture: "visits-per-hour".
    QString fileNamePart;
    // The least size of the plot at which every label of its axes shows; 0 where any size does.
    QSizeF smallestPlot;
};

// A bar for each hour of the day, 0 to 23.
OverviewChart CreateVisitsPerHourChart(const VisitorLogOverview& overview);

// A line over every day of the log's span, days without visits at zero, the days ticked as
// ChooseDayTicks says.
OverviewChart CreateVisitsPerDayChart(const VisitorLogOverview& overview);

// A horizontal bar for each host, the first at the top, labelled with its rank and host.
// unitSingular and unitPlural name what count counts ("byte", "bytes").
struct HostChartTexts {
    QString title;
    QString fileNamePart;
    QString countAxis;
    QString unitSingular;
    QString unitPlural;
};
OverviewChart CreateTopHostsChart(const std::vector<HostCount>& hosts, const HostChartTexts& texts);

// A bar each for the visits of people, of robots and of neither (unidentified): the points of
// ClassSeriesOf's first series.
OverviewChart CreateVisitKindsChart(const std::vector<SeriesPoint>& kinds);

// A horizontal bar for each name (browser, system, robot, country), the first at the top, as
// the hosts' charts.
OverviewChart CreateTopNamesChart(const std::vector<SeriesPoint>& names,
                                  const HostChartTexts& texts);

// "1 visit", "1,234 visits": the count in the user's locale with its unit.
QString CountWithUnit(std::uint64_t count, const QString& singular, const QString& plural);
