#include "cli/AnalysisPrinter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "xml/XmlText.h"

namespace {

constexpr std::size_t kColumns = std::size(kVisitorColumnHeadings);

std::array<std::string_view, kColumns> Cells(const VisitorRow& row) {
    return {row.host, row.visits, row.pages, row.bytes, row.firstVisit};
}

// Characters as a terminal counts them, near enough: UTF-8 continuation bytes take no column.
std::size_t DisplayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void PrintCell(std::ostream& out, std::string_view text, std::size_t width, bool alignRight) {
    const std::string padding(width - DisplayWidth(text), ' ');
    if (alignRight)
        out << padding << text;
    else
        out << text << padding;
}

void PrintCsvField(std::ostream& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out << text;
        return;
    }
    out << '"';
    for (const char c : text) {
        if (c == '"')
            out << '"';
        out << c;
    }
    out << '"';
}

void PrintJsonString(std::ostream& out, std::string_view text) {
    std::string storage;
    // A hand-edited file may hold bytes that are not UTF-8; JSON must be.
    if (!IsValidUtf8(text))
        text = ToXmlSafeText(text, storage);
    out << '"';
    for (const char c : text) {
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '\t': out << "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out << escaped;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

} // namespace

void PrintTable(std::ostream& out, const VisitorLogSummary& summary) {
    out << "Total Visitors: " << summary.totalVisitors << '\n'
        << "Total Pages: " << summary.totalPages << '\n'
        << "Total KB: " << summary.totalKB << '\n';
    if (summary.rows.empty())
        return;
    std::array<std::size_t, kColumns> widths{};
    for (std::size_t c = 0; c < kColumns; ++c)
        widths[c] = DisplayWidth(kVisitorColumnHeadings[c]);
    for (const VisitorRow& row : summary.rows) {
        const auto cells = Cells(row);
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    }
    const auto printLine = [&](const std::array<std::string_view, kColumns>& cells) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            if (c > 0)
                out << "  ";
            const bool last = c + 1 == kColumns;
            if (last)
                out << cells[c];
            else
                PrintCell(out, cells[c], widths[c], c >= 1 && c <= 3);
        }
        out << '\n';
    };
    out << '\n';
    std::array<std::string_view, kColumns> headings;
    std::copy(std::begin(kVisitorColumnHeadings), std::end(kVisitorColumnHeadings),
              headings.begin());
    printLine(headings);
    for (const VisitorRow& row : summary.rows)
        printLine(Cells(row));
}

void PrintCsv(std::ostream& out, const VisitorLogSummary& summary) {
    const auto printRecord = [&](const auto& cells) {
        bool first = true;
        for (const auto& cell : cells) {
            if (!first)
                out << ',';
            first = false;
            PrintCsvField(out, cell);
        }
        out << "\r\n";
    };
    printRecord(kVisitorColumnHeadings);
    for (const VisitorRow& row : summary.rows)
        printRecord(Cells(row));
}

void PrintJson(std::ostream& out, const VisitorLogSummary& summary) {
    out << "{\"totalvisitors\":";
    PrintJsonString(out, summary.totalVisitors);
    out << ",\"totalpages\":";
    PrintJsonString(out, summary.totalPages);
    out << ",\"totalKB\":";
    PrintJsonString(out, summary.totalKB);
    out << ",\"visitors\":[";
    static constexpr std::array<const char*, kColumns> kKeys = {"host", "visits", "pages", "bytes",
                                                                "firstVisit"};
    bool firstRow = true;
    for (const VisitorRow& row : summary.rows) {
        out << (firstRow ? "\n" : ",\n") << '{';
        firstRow = false;
        const auto cells = Cells(row);
        for (std::size_t c = 0; c < kColumns; ++c) {
            out << (c ? ",\"" : "\"") << kKeys[c] << "\":";
            PrintJsonString(out, cells[c]);
        }
        out << '}';
    }
    out << "\n]}\n";
}
