/*
 * Writes visitor rows as tab-separated lines in the given order, optionally after a heading line,
 * escaping each cell's control characters so that tabs and newlines in a text cannot break the
 * layout.
 */
#include "analyze/VisitorTabText.h"

#include <string_view>

#include "convert/RejectTally.h"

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

} // namespace

std::string VisitorTabText(std::span<const VisitorRow> rows, std::span<const std::size_t> order,
                           bool withHeadings) {
    std::string text;
    if (withHeadings)
        AppendLine(text, kVisitorColumnHeadings);
    // Each entry of order must be an index into rows; rows it leaves out are not written.
    for (const std::size_t row : order)
        AppendLine(text, VisitorCells(rows[row]));
    return text;
}
