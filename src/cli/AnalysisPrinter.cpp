#include "cli/AnalysisPrinter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/TerminalText.h"
#include "xml/XmlText.h"

namespace {

using TerminalRow = std::array<std::string, kVisitorColumnCount>;

// The cells of row as the terminal may show them; widths are measured on this text.
TerminalRow TerminalCells(const VisitorRow& row) {
    TerminalRow cells;
    const auto values = VisitorCells(row);
    std::transform(values.begin(), values.end(), cells.begin(), ToTerminalText);
    return cells;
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

// One character written as \uXXXX and the bytes it takes in UTF-8.
struct JsonEscape {
    char16_t codePoint;
    std::size_t bytes;
};

// U+0080-U+009F and U+2028/U+2029 at text[i] of valid UTF-8: JSON allows them raw, but a
// terminal obeys the first as controls and JavaScript reads the others as line breaks.
std::optional<JsonEscape> PasteHazardAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) -> char16_t {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
    };
    if (byte(i) == 0xC2 && byte(i + 1) < 0xA0)
        return JsonEscape{byte(i + 1), 2};
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9))
        return JsonEscape{static_cast<char16_t>(0x2028 + (byte(i + 2) - 0xA8)), 3};
    return std::nullopt;
}

void PrintJsonEscape(std::ostream& out, char16_t codePoint) {
    static constexpr char kHex[] = "0123456789abcdef";
    out << "\\u" << kHex[codePoint >> 12] << kHex[(codePoint >> 8) & 0xF]
        << kHex[(codePoint >> 4) & 0xF] << kHex[codePoint & 0xF];
}

void PrintJsonString(std::ostream& out, std::string_view text) {
    std::string storage;
    // A hand-edited file may hold bytes that are not UTF-8; JSON must be.
    if (!IsValidUtf8(text))
        text = ToXmlSafeText(text, storage);
    out << '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '\t': out << "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                PrintJsonEscape(out, static_cast<unsigned char>(c));
            } else if (const auto escape = PasteHazardAt(text, i)) {
                PrintJsonEscape(out, escape->codePoint);
                i += escape->bytes - 1;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}

} // namespace

void PrintTable(std::ostream& out, const VisitorLogSummary& summary,
                std::span<const std::size_t> order) {
    out << "Total Visitors: " << ToTerminalText(summary.totalVisitors) << '\n'
        << "Total Pages: " << ToTerminalText(summary.totalPages) << '\n'
        << "Total KB: " << ToTerminalText(summary.totalKB) << '\n';
    if (order.empty())
        return;
    std::vector<TerminalRow> rows;
    rows.reserve(order.size());
    for (const std::size_t row : order)
        rows.push_back(TerminalCells(summary.rows[row]));
    std::array<std::size_t, kVisitorColumnCount> widths{};
    for (std::size_t c = 0; c < kVisitorColumnCount; ++c)
        widths[c] = DisplayWidth(kVisitorColumnHeadings[c]);
    for (const TerminalRow& cells : rows)
        for (std::size_t c = 0; c < kVisitorColumnCount; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    const auto printLine = [&](const auto& cells) {
        for (std::size_t c = 0; c < kVisitorColumnCount; ++c) {
            if (c > 0)
                out << "  ";
            const bool last = c + 1 == kVisitorColumnCount;
            if (last)
                out << cells[c];
            else
                PrintCell(out, cells[c], widths[c], c >= 1 && c <= 3);
        }
        out << '\n';
    };
    out << '\n';
    printLine(kVisitorColumnHeadings);
    for (const TerminalRow& cells : rows)
        printLine(cells);
}

void PrintJson(std::ostream& out, const VisitorLogSummary& summary,
               std::span<const std::size_t> order) {
    out << "{\"totalvisitors\":";
    PrintJsonString(out, summary.totalVisitors);
    out << ",\"totalpages\":";
    PrintJsonString(out, summary.totalPages);
    out << ",\"totalKB\":";
    PrintJsonString(out, summary.totalKB);
    out << ",\"visitors\":[";
    static constexpr std::array<const char*, kVisitorColumnCount> kKeys = {
        "host", "visits", "pages", "bytes", "firstVisit"};
    bool firstRow = true;
    for (const std::size_t row : order) {
        out << (firstRow ? "\n" : ",\n") << '{';
        firstRow = false;
        const auto cells = VisitorCells(summary.rows[row]);
        for (std::size_t c = 0; c < kVisitorColumnCount; ++c) {
            out << (c ? ",\"" : "\"") << kKeys[c] << "\":";
            PrintJsonString(out, cells[c]);
        }
        out << '}';
    }
    out << "\n]}\n";
}
