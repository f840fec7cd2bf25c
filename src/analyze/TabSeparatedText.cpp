#include "analyze/TabSeparatedText.h"

#include <string_view>

#include "text/ControlCharacters.h"

namespace {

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
                         bool withHeadings) {
    return TabText(rows, order, withHeadings ? &kVisitColumnHeadings : nullptr,
                   [](const VisitRow& row) { return VisitCells(row); });
}
