#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analyze/CsvRecord.h"
#include "cli/DisplayWidth.h"
#include "cli/TerminalText.h"
#include "files/ByteSink.h"

// Bytes produced for standard output (or any stream), as they come.
class COstreamSink final : public IByteSink {
public:
    explicit COstreamSink(std::ostream& out) : m_out(out) {}
    void Write(std::string_view bytes) override {
        m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::ostream& m_out;
};

// text padded with spaces to width columns, before it when alignRight.
void PrintCell(std::ostream& out, std::string_view text, std::size_t width, bool alignRight);

// text as a JSON string, quotes included: always valid UTF-8, and safe to paste into a
// terminal or a script.
void PrintJsonString(std::ostream& out, std::string_view text);

// cells as a terminal may show them; table widths are measured on this text.
template <typename Cell, std::size_t N>
std::array<std::string, N> ToTerminalCells(const std::array<Cell, N>& cells) {
    std::array<std::string, N> shown;
    std::transform(cells.begin(), cells.end(), shown.begin(),
                   [](std::string_view cell) { return ToTerminalText(cell); });
    return shown;
}

// One CSV record of cells, as every CSV of the program is written.
template <typename Cells>
void PrintCsvRecord(std::ostream& out, const Cells& cells,
                    CsvCellForm form = CsvCellForm::FormulaSafe) {
    std::string record;
    AppendCsvRecord(record, cells, form);
    out << record;
}

// Rows of terminal text under headings, each column as wide as its widest text, two spaces
// apart; the columns marked in alignRight are aligned right, and the last is never padded. The
// rows are cellsOf(0) to cellsOf(rowCount - 1), each an array of N texts, asked for twice (for
// the widths, then to print) so that no more than a row is held at a time.
template <std::size_t N, typename CellsOf>
void PrintAlignedTable(std::ostream& out, const std::array<const char*, N>& headings,
                       std::size_t rowCount, const CellsOf& cellsOf,
                       const std::array<bool, N>& alignRight) {
    std::array<std::size_t, N> widths{};
    for (std::size_t c = 0; c < N; ++c)
        widths[c] = DisplayWidth(headings[c]);
    for (std::size_t row = 0; row < rowCount; ++row) {
        const auto cells = cellsOf(row);
        for (std::size_t c = 0; c < N; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(cells[c]));
    }
    const auto printLine = [&](const auto& cells) {
        for (std::size_t c = 0; c < N; ++c) {
            if (c > 0)
                out << "  ";
            if (c + 1 == N)
                out << cells[c];
            else
                PrintCell(out, cells[c], widths[c], alignRight[c]);
        }
        out << '\n';
    };
    printLine(headings);
    for (std::size_t row = 0; row < rowCount; ++row)
        printLine(cellsOf(row));
}

template <std::size_t N>
void PrintAlignedTable(std::ostream& out, const std::array<const char*, N>& headings,
                       const std::vector<std::array<std::string, N>>& rows,
                       const std::array<bool, N>& alignRight) {
    PrintAlignedTable(
        out, headings, rows.size(), [&rows](std::size_t row) -> const auto& { return rows[row]; },
        alignRight);
}

// rows as a JSON array of objects, one a line: each cell of cellsOf(row) a string under its key.
template <std::size_t N, typename Rows, typename CellsOf>
void PrintJsonArray(std::ostream& out, const std::array<const char*, N>& keys, const Rows& rows,
                    CellsOf cellsOf) {
    out << '[';
    bool firstRow = true;
    for (const auto& row : rows) {
        out << (firstRow ? "\n" : ",\n") << '{';
        firstRow = false;
        const auto cells = cellsOf(row);
        for (std::size_t c = 0; c < N; ++c) {
            out << (c ? ",\"" : "\"") << keys[c] << "\":";
            PrintJsonString(out, cells[c]);
        }
        out << '}';
    }
    out << "\n]";
}
