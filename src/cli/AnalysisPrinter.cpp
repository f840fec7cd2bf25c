#include "cli/AnalysisPrinter.h"

#include <array>
#include <string>
#include <vector>

#include "cli/OutputFormats.h"
#include "cli/TerminalText.h"

void PrintTable(std::ostream& out, const VisitorLogSummary& summary) {
    out << "Total Visitors: " << ToTerminalText(summary.totalVisitors) << '\n'
        << "Total Pages: " << ToTerminalText(summary.totalPages) << '\n'
        << "Total KB: " << ToTerminalText(summary.totalKB) << '\n';
    if (summary.rows.empty())
        return;
    std::vector<std::array<std::string, kVisitorColumnCount>> rows;
    rows.reserve(summary.rows.size());
    for (const VisitorRow& row : summary.rows)
        rows.push_back(ToTerminalCells(VisitorCells(row)));
    out << '\n';
    PrintAlignedTable(out, kVisitorColumnHeadings, rows, {false, true, true, true, false});
}

void PrintCsv(std::ostream& out, const VisitorLogSummary& summary) {
    PrintCsvRecord(out, kVisitorColumnHeadings);
    for (const VisitorRow& row : summary.rows)
        PrintCsvRecord(out, VisitorCells(row));
}

void PrintJson(std::ostream& out, const VisitorLogSummary& summary) {
    out << "{\"totalvisitors\":";
    PrintJsonString(out, summary.totalVisitors);
    out << ",\"totalpages\":";
    PrintJsonString(out, summary.totalPages);
    out << ",\"totalKB\":";
    PrintJsonString(out, summary.totalKB);
    out << ",\"visitors\":";
    static constexpr std::array<const char*, kVisitorColumnCount> kKeys = {
        "host", "visits", "pages", "bytes", "firstVisit"};
    PrintJsonArray(out, kKeys, summary.rows, VisitorCells);
    out << "}\n";
}
