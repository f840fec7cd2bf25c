/*
 * Prints an analysed visitor log to a stream as an aligned table, JSON or CSV, each over only the
 * rows that order names. Without class columns the visitor cells go out alone. With them,
 * WithClassColumnCount turns the chosen set into a compile-time count, so each row becomes one
 * fixed-size array of visitor cells followed by that many class cells, put together by Joined. The
 * table owns its cell texts and gives the country with its name, while JSON and CSV take views and
 * the code alone.
 */
#include "cli/AnalysisPrinter.h"

#include <array>
#include <string>
#include <vector>

#include "cli/OutputFormats.h"
#include "cli/TerminalText.h"

namespace {

// The JSON keys, in the order of the visitor columns.
constexpr std::array<const char*, kVisitorColumnCount> kVisitorKeys = {"host", "visits", "pages",
                                                                       "bytes", "firstVisit"};
// Only the three counts align right in the table; host and first visit stay left.
constexpr std::array<bool, kVisitorColumnCount> kVisitorAlignRight = {false, true, true, true,
                                                                      false};

// The cells of a row and its Count class cells: as texts of their own in the table, where the
// country has its name too; else pointing into the summary, as CSV and JSON take the code alone
// and a million rows need no copies.
template <std::size_t Count>
std::array<std::string, kVisitorColumnCount + Count>
TableCellsWithClasses(const VisitorLogSummary& summary, std::size_t row) {
    // summary.classes must hold an entry for every row index that order gives.
    const VisitorClasses& classes = summary.classes[row];
    return Joined<Count, std::string>(
        VisitorCells(summary.rows[row]),
        ClassCells<Count>(RobotVerdictName(classes.robot), classes.browser, classes.system,
                          classes.country, CountryForm::CodeAndName));
}

template <std::size_t Count>
std::array<std::string_view, kVisitorColumnCount + Count>
CellsWithClasses(const VisitorLogSummary& summary, std::size_t row) {
    const VisitorClasses& classes = summary.classes[row];
    return Joined<Count, std::string_view>(
        VisitorCells(summary.rows[row]),
        ClassCellViews<Count>(RobotVerdictName(classes.robot), classes.browser, classes.system,
                              classes.country));
}

void PrintTotals(std::ostream& out, const VisitorLogSummary& summary) {
    out << "Total Visitors: " << ToTerminalText(summary.totalVisitors) << '\n'
        << "Total Pages: " << ToTerminalText(summary.totalPages) << '\n'
        << "Total KB: " << ToTerminalText(summary.totalKB) << '\n';
}

} // namespace

void PrintTable(std::ostream& out, const VisitorLogSummary& summary,
                std::span<const std::size_t> order, ClassColumnSet classes) {
    PrintTotals(out, summary);
    out << '\n';
    // Without classes the cells come straight from VisitorCells and summary.classes is never
    // indexed, so it may be empty here.
    if (classes == ClassColumnSet::None) {
        PrintAlignedTable(
            out, std::to_array(kVisitorColumnHeadings), order.size(),
            [&](std::size_t at) { return ToTerminalCells(VisitorCells(summary.rows[order[at]])); },
            kVisitorAlignRight);
        return;
    }
    // The type of count carries the number of class columns as its value, which makes kCount a
    // constant for the array sizes below; it differs between the sets with and without a country.
    WithClassColumnCount(classes, [&](auto count) {
        constexpr std::size_t kCount = decltype(count)::value;
        PrintAlignedTable(
            out, Joined<kCount, const char*>(std::to_array(kVisitorColumnHeadings), kClassHeadings),
            order.size(),
            [&](std::size_t at) {
                return ToTerminalCells(TableCellsWithClasses<kCount>(summary, order[at]));
            },
            Joined<kCount, bool>(kVisitorAlignRight, std::array<bool, 4>{}));
    });
}

void PrintJson(std::ostream& out, const VisitorLogSummary& summary,
               std::span<const std::size_t> order, ClassColumnSet classes) {
    out << "{\"totalvisitors\":";
    PrintJsonString(out, summary.totalVisitors);
    out << ",\"totalpages\":";
    PrintJsonString(out, summary.totalPages);
    out << ",\"totalKB\":";
    PrintJsonString(out, summary.totalKB);
    out << ",\"visitors\":";
    if (classes == ClassColumnSet::None) {
        // This lambda gets a file row, not a position: PrintJsonArray is handed order and passes
        // its entries.
        PrintJsonArray(out, kVisitorKeys, order,
                       [&](std::size_t row) { return VisitorCells(summary.rows[row]); });
    } else {
        WithClassColumnCount(classes, [&](auto count) {
            constexpr std::size_t kCount = decltype(count)::value;
            PrintJsonArray(out, Joined<kCount, const char*>(kVisitorKeys, kClassKeys), order,
                           [&](std::size_t row) {
                               return CellsWithClasses<kCount>(summary, row);
                           });
        });
    }
    out << "}\n";
}

void PrintCsvWithClasses(std::ostream& out, const VisitorLogSummary& summary,
                         std::span<const std::size_t> order, ClassColumnSet classes,
                         CsvCellForm form) {
    // The heading record is written first, even when order is empty, then one record per entry of
    // order, each a file row.
    WithClassColumnCount(classes, [&](auto count) {
        constexpr std::size_t kCount = decltype(count)::value;
        PrintCsvRecord(out, Joined<kCount, const char*>(std::to_array(kVisitorColumnHeadings),
                                                        kClassHeadings));
        for (const std::size_t row : order)
            PrintCsvRecord(out, CellsWithClasses<kCount>(summary, row), form);
    });
}
