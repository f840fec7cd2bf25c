/*
 * Renders a VisitorLogOverview as a table, CSV or JSON, each from the same two sources,
 * OverviewTotals and OverviewSeriesOf, so every format lists the same totals and series in the
 * same order. The table pads its cells by DisplayWidth and passes text through ToTerminalText; CSV
 * and JSON hand the text as it is to their own writers, which escape it.
 */
#include "cli/OverviewPrinter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "analyze/OverviewSeries.h"
#include "cli/OutputFormats.h"
#include "cli/TerminalText.h"
#include "text/ThousandsSeparators.h"

namespace {

// Adds group separators: 12345 becomes "12,345".
std::string GroupedCount(std::uint64_t count) {
    return WithThousandsSeparators(static_cast<std::int64_t>(count));
}

// The width is the widest title plus one for its colon: titles "Visits" and "Hosts" give 7, so
// "Hosts:" gets one extra space and both values start in the same column.
void PrintTotalsTable(std::ostream& out, const std::vector<OverviewTotal>& totals) {
    std::size_t width = 0;
    for (const OverviewTotal& total : totals)
        width = std::max(width, DisplayWidth(total.title) + 1);
    for (const OverviewTotal& total : totals) {
        PrintCell(out, std::string(total.title) + ':', width, false);
        out << ' ' << ToTerminalText(total.text) << '\n';
    }
}

// Labels and values under their headings, the values aligned right as numbers are.
void PrintSeriesTable(std::ostream& out, const OverviewSeries& series) {
    // All rows are built before printing because the column widths depend on every label; keeping
    // the converted text avoids converting it twice.
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(series.points.size());
    std::size_t labelWidth = DisplayWidth(series.labelHeading);
    std::size_t valueWidth = DisplayWidth(series.valueHeading);
    for (const SeriesPoint& point : series.points) {
        auto& [label, value] =
            rows.emplace_back(ToTerminalText(point.label), GroupedCount(point.value));
        labelWidth = std::max(labelWidth, DisplayWidth(label));
        // Byte count stands for width here: grouped counts are digits and separators, one column
        // each.
        valueWidth = std::max(valueWidth, value.size());
    }
    const auto printLine = [&](std::string_view label, std::string_view value) {
        PrintCell(out, label, labelWidth, false);
        out << "  ";
        PrintCell(out, value, valueWidth, true);
        out << '\n';
    };
    out << series.title << '\n';
    printLine(series.labelHeading, series.valueHeading);
    for (const auto& [label, value] : rows)
        printLine(label, value);
}

} // namespace

void PrintOverviewTable(std::ostream& out, const VisitorLogOverview& overview) {
    PrintTotalsTable(out, OverviewTotals(overview));
    // The table names countries by code and name; CSV and JSON below use the code alone.
    for (const OverviewSeries& series : OverviewSeriesOf(overview, CountryForm::CodeAndName)) {
        out << '\n';
        PrintSeriesTable(out, series);
    }
}

void PrintOverviewCsv(std::ostream& out, const VisitorLogOverview& overview, CsvCellForm form) {
    // The heading record uses the default formula-safe form; the data records use the form chosen
    // by --raw.
    PrintCsvRecord(out, std::array<std::string_view, 3>{"series", "key", "value"});
    for (const OverviewTotal& total : OverviewTotals(overview))
        PrintCsvRecord(out, std::array<std::string_view, 3>{"totals", total.key, total.text}, form);
    for (const OverviewSeries& series : OverviewSeriesOf(overview, CountryForm::Code))
        for (const SeriesPoint& point : series.points)
            PrintCsvRecord(out,
                           std::array<std::string_view, 3>{series.key, point.label,
                                                           std::to_string(point.value)},
                           form);
}

void PrintOverviewJson(std::ostream& out, const VisitorLogOverview& overview) {
    out << "{\"totals\":{";
    bool first = true;
    for (const OverviewTotal& total : OverviewTotals(overview)) {
        out << (first ? "\"" : ",\"") << total.key << "\":";
        first = false;
        // A counted total's text goes out unquoted as a JSON number; any other total is escaped as
        // a JSON string.
        if (total.counted)
            out << total.text;
        else
            PrintJsonString(out, total.text);
    }
    out << '}';
    for (const OverviewSeries& series : OverviewSeriesOf(overview, CountryForm::Code)) {
        // Each series follows the totals as a member of the same object, on its own line.
        out << ",\n\"" << series.key << "\":[";
        for (std::size_t i = 0; i < series.points.size(); ++i) {
            const SeriesPoint& point = series.points[i];
            out << (i ? ",{\"" : "{\"") << series.labelKey << "\":";
            PrintJsonString(out, point.label);
            out << ",\"" << series.valueKey << "\":" << point.value << '}';
        }
        out << ']';
    }
    out << "}\n";
}
