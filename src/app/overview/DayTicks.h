#pragma once

#include <QDate>
#include <QString>

#include <vector>

// Where the axis of a chart over days has its ticks, and what they say: every day for spans up
// to two weeks, then every Monday, then the first days of months, every 1, 2, 3 or 6 months
// or whole years, so that the labels stay few enough to be read.
struct DayTick {
    QDate date;
    // The day of the month, with the month on a second line at the first tick and where it
    // changes ("30\nSep", "7", "14\nOct"); for month steps the month ("Jan"). The year as well
    // when the days span more than one year, at the first tick and where the year changes. A
    // label is never repeated: where the short form would be, the next longer one is used.
    // Labels of two lines keep the ticks close together.
    QString label;
};

struct DayTicks {
    std::vector<DayTick> ticks;
    // How far the axis reaches beyond the first and the last day, in days, so that their
    // points stay clear of the plot's edges.
    double padding;
};

// firstDay <= lastDay; month names in the user's locale.
DayTicks ChooseDayTicks(const QDate& firstDay, const QDate& lastDay);
