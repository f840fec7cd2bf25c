#include "app/overview/DayTicks.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Up to this many days, every day has a tick; up to kMostWeeklyDays, every Monday.
constexpr qint64 kMostDailyDays = 14;
constexpr qint64 kMostWeeklyDays = 13 * 7;
// Month steps are chosen to give at most this many ticks.
constexpr std::int64_t kMostMonthTicks = 8;
// The padding is a share of the span, at least half a day: a span of days reaches from the
// first day's midnight to the last day's.
constexpr double kPaddingShare = 1.0 / 30;
constexpr double kLeastPadding = 0.5;

// Months counted from January of the year 0, so that steps of several months line up with the
// year: every third month is January, April, July, October. (Visitor logs hold no dates before
// the year 1.)
std::int64_t MonthIndex(const QDate& date) {
    return std::int64_t{date.year()} * 12 + date.month() - 1;
}

QDate MonthStart(std::int64_t index) {
    return QDate(static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, 1);
}

// The first month from month on that a step of months has a tick at.
std::int64_t FirstStepMonth(std::int64_t month, std::int64_t step) {
    return (month + step - 1) / step * step;
}

// Month steps of 1, 2, 3 and 6 months, then 1, 2 and 5 times a power of ten years.
std::int64_t MonthStep(std::int64_t firstMonth, std::int64_t lastMonth) {
    const auto tickCount = [&](std::int64_t step) {
        return (lastMonth - FirstStepMonth(firstMonth, step)) / step + 1;
    };
    for (const std::int64_t step : {1, 2, 3, 6})
        if (tickCount(step) <= kMostMonthTicks)
            return step;
    for (std::int64_t years = 1;; years *= 10)
        for (const std::int64_t factor : {1, 2, 5})
            if (tickCount(12 * years * factor) <= kMostMonthTicks)
                return 12 * years * factor;
}

std::vector<QDate> TickDates(const QDate& firstDay, const QDate& lastDay) {
    std::vector<QDate> dates;
    const qint64 days = firstDay.daysTo(lastDay) + 1;
    if (days <= kMostWeeklyDays) {
        const int step = days <= kMostDailyDays ? 1 : 7;
        // Weeks start on Monday, day 1 of the week.
        const QDate first = step == 1 ? firstDay : firstDay.addDays((8 - firstDay.dayOfWeek()) % 7);
        for (QDate date = first; date <= lastDay; date = date.addDays(step))
            dates.push_back(date);
        return dates;
    }
    // The first month that starts within the span.
    const std::int64_t firstMonth = MonthIndex(firstDay) + (firstDay.day() == 1 ? 0 : 1);
    const std::int64_t lastMonth = MonthIndex(lastDay);
    const std::int64_t step = MonthStep(firstMonth, lastMonth);
    for (std::int64_t month = FirstStepMonth(firstMonth, step); month <= lastMonth; month += step)
        dates.push_back(MonthStart(month));
    return dates;
}

} // namespace

DayTicks ChooseDayTicks(const QDate& firstDay, const QDate& lastDay) {
    const std::vector<QDate> dates = TickDates(firstDay, lastDay);
    const bool monthSteps = firstDay.daysTo(lastDay) + 1 > kMostWeeklyDays;
    const bool severalYears = firstDay.year() != lastDay.year();
    // From the shortest form to the longest, which names the date whole.
    const std::array<QString, 3> forms =
        monthSteps ? std::array<QString, 3>{QStringLiteral("MMM"), QStringLiteral("MMM"),
                                            QStringLiteral("MMM'\n'yyyy")}
                   : std::array<QString, 3>{QStringLiteral("d"), QStringLiteral("d'\n'MMM"),
                                            QStringLiteral("d'\n'MMM yyyy")};
    const QLocale locale;
    DayTicks result;
    result.padding =
        std::max(kLeastPadding, static_cast<double>(firstDay.daysTo(lastDay) + 1) * kPaddingShare);
    QSet<QString> used;
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const QDate& date = dates[i];
        const bool first = i == 0;
        std::size_t form = 0;
        if (severalYears && (first || dates[i - 1].year() != date.year()))
            form = 2;
        else if (first || dates[i - 1].month() != date.month())
            form = 1;
        QString label = locale.toString(date, forms[form]);
        // A category axis keeps only the first of two equal labels.
        while (used.contains(label) && form + 1 < forms.size())
            label = locale.toString(date, forms[++form]);
        used.insert(label);
        result.ticks.push_back({date, label});
    }
    return result;
}
