#include "cli/AnalysisPrinter.h"

#include <array>
#include <string>
#include <vector>

#include "cli/OutputFormats.h"
#include "cli/TerminalText.h"

void PrintTable(std::ostream& out, const VisitorLogSummary& summary,
                std::span<const std::size_t> order) {
    out << "Total Visitors: " << ToTerminalText(summary.totalVisitors) << '\n'
        << "Total Pages: " << ToTerminalText(summary.totalPages) << '\n'
        << "Total KB: " << ToTerminalText(summary.totalKB) << '\n';
    std::vector<std::array<std::string, kVisitorColumnCount>> rows;
    rows.reserve(order.size());
    for (const std::size_t row : order)
        rows.push_back(ToTerminalCells(VisitorCells(summary.rows[row])));
    out << '\n';
    PrintAlignedTable(out, kVisitorColumnHeadings, rows, {false, true, true, true, false});
}

void PrintJson(std::ostream& out, const VisitorLogSummary& summary,
               std::span<const std::size_t> order) {
    out << "{\"totalvisitors\":";
    PrintJsonString(out, summary.totalVisitors);
    out << ",\"totalpages\":";
    PrintJsonString(out, summary.totalPages);
    out << ",\"totalKB\":";
    PrintJsonString(out, summary.totalKB);
    out << ",\"visitors\":";
    static constexpr std::array<const char*, kVisitorColumnCount> kKeys = {
        "host", "visits", "pages", "bytes", "firstVisit"};
    PrintJsonArray(out, kKeys, order,
                   [&](std::size_t row) { return VisitorCells(summary.rows[row]); });
    out << "}\n";
}
