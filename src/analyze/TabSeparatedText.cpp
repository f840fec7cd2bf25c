/*
 * Turns rows of the visitor list or of a host's visits into tab-separated text. Each public
 * function picks the heading cells and a function giving a row's cells, and TabText walks the rows
 * in the given order, writing each row through AppendLine. Escaping happens cell by cell, so tabs
 * and line ends in the output come only from AppendLine.
 */
#include "analyze/TabSeparatedText.h"

#include <iterator>
#include <string_view>

#include "text/ControlCharacters.h"

namespace {

// A tab goes before every cell but the first, so {"a", "b"} becomes "a\tb\n", and a row with no
// cells gives a bare "\n".
template <typename Cells> void AppendLine(std::string& out, const Cells& cells) {
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first)
            out += '\t';
        first = false;
        out += EscapeControlCharacters(cell);
    }
    out += '\n';
}

template <typename Rows, typename Headings, typename CellsOf>
std::string TabText(const Rows& rows, std::span<const std::size_t> order, const Headings* headings,
                    CellsOf cellsOf) {
    std::string text;
    if (headings)
        AppendLine(text, *headings);
    // order holds indices into rows, so a row can be left out or written more than once.
    for (const std::size_t row : order)
        AppendLine(text, cellsOf(rows[row]));
    return text;
}

} // namespace

std::string VisitorTabText(const CVisitorRows& rows, std::span<const std::size_t> order,
                           bool withHeadings) {
    return TabText(rows, order, withHeadings ? &kVisitorColumnHeadings : nullptr,
                   [](const VisitorRowView& row) { return VisitorCells(row); });
}

std::string VisitTabText(std::span<const VisitRow> rows, std::span<const std::size_t> order,
                         bool withHeadings, std::span<const char* const> extraHeadings,
                         std::span<const std::vector<std::string>> extraCells) {
    std::vector<std::string_view> headings(std::begin(kVisitColumnHeadings),
                                           std::end(kVisitColumnHeadings));
    headings.insert(headings.end(), extraHeadings.begin(), extraHeadings.end());
    std::vector<std::string_view> cells;
    // cells is shared by every call of the lambda, so assign replaces the previous row's cells;
    // its views point into row and extraCells.
    return TabText(rows, order, withHeadings ? &headings : nullptr, [&](const VisitRow& row) {
        const auto own = VisitCells(row);
        cells.assign(own.begin(), own.end());
        if (!extraCells.empty()) {
            const std::vector<std::string>& extra =
                extraCells[static_cast<std::size_t>(&row - rows.data())];
            cells.insert(cells.end(), extra.begin(), extra.end());
        }
        return cells;
    });
}
