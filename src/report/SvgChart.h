#pragma once

#include <string>

#include "analyze/OverviewSeries.h"

// series as an inline SVG chart scaled to the page's width: columns over a time axis for hours
// and days, horizontal bars for a ranking. Axes and ticks are labelled, and each bar carries
// "HEADING LABEL: VALUE UNIT" as its SVG title, which a pointer shows on hover. Colours and
// fonts come from the page's style, so the dark theme and print reach the chart too. A series
// without points is a sentence saying why.
void AppendSvgChart(std::string& out, const OverviewSeries& series);
