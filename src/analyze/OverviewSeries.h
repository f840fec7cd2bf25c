#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analyze/VisitorLogOverview.h"
#include "geo/Country.h"

// The overview as named totals and named series, in the order every front end shows them: a
// printer or a report goes through the lists, so a new series is one more entry, not one more
// printer.

// One total of the overview.
struct OverviewTotal {
    const char* key;   // its name in JSON and CSV
    const char* title; // its name for a reader
    std::string text;
    // Whether the program counted it (JSON gives it as a number); the file's own totals stay
    // its text, which a hand-edited file may make anything.
    bool counted;
};

// How a series is laid out, and so which chart draws it.
enum class SeriesShape {
    HourOfDay, // 24 points, 00-23
    DayByDay,  // one point a day, every day of a span, labels YYYY-MM-DD
    Ranking,   // a bar per name (a host, a browser, a kind of visitor), rankings largest first
};

struct SeriesPoint {
    std::string label;
    std::uint64_t value = 0;

    bool operator==(const SeriesPoint&) const = default;
};

struct OverviewSeries {
    const char* key;          // its name in JSON and CSV: "visitsPerHour"
    const char* title;        // "Visits per hour"
    const char* labelHeading; // heading of the labels' column: "Hour"
    const char* valueHeading; // heading of the values' column: "Visits"
    const char* labelKey;     // a point's keys in JSON: "hour"
    const char* valueKey;     // "visits"
    const char* unit;         // a value's unit in a sentence: "visits"
    // Why it can have no points, ending a sentence: "no visit has a readable date."
    const char* nothingToShow;
    SeriesShape shape;
    std::vector<SeriesPoint> points;
};

std::vector<OverviewTotal> OverviewTotals(const VisitorLogOverview& overview);
// The series of the overview and, when it has them, its classes' after them; countries are
// named in form.
std::vector<OverviewSeries> OverviewSeriesOf(const VisitorLogOverview& overview,
                                             CountryForm countries);
// Who made the visits: people, robots and unidentified; the top browsers, systems and robots;
// and, with a country database, the top countries.
std::vector<OverviewSeries> ClassSeriesOf(const VisitClassOverview& classes, CountryForm countries);

// Day number day (0 is 1970-01-01) as YYYY-MM-DD.
std::string DayText(std::int64_t day);
