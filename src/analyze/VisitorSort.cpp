#include "analyze/VisitorSort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <compare>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

#include "analyze/KeyedRowSort.h"
#include "analyze/VisitInstantMemo.h"

namespace {

// How much of a text its sort key holds.
constexpr std::size_t kTextHeadBytes = 16;

// The first bytes of text as numbers that order as the bytes do. An IPv4 address fits whole,
// and sorting by them spares the sort a visit to each row's text, which lies anywhere in memory.
std::array<std::uint64_t, 2> TextHead(std::string_view text) {
    std::array<unsigned char, kTextHeadBytes> bytes{};
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), kTextHeadBytes));
    std::array<std::uint64_t, 2> head{};
    for (std::size_t i = 0; i < kTextHeadBytes; ++i)
        head[i / 8] = head[i / 8] << 8 | bytes[i];
    return head;
}

// The key of a text at row, reversed for descending, so that the radix sort only ever sorts up.
KeyedRow<2> TextKey(std::string_view text, std::size_t row, bool descending) {
    std::array<std::uint64_t, 2> head = TextHead(text);
    if (descending)
        head = {~head[0], ~head[1]};
    return {head, row};
}

// A number as a key that orders as the numbers do: flipping the sign bit puts the negative ones
// below the others.
std::uint64_t ValueKey(std::int64_t value, bool descending) {
    const std::uint64_t key = static_cast<std::uint64_t>(value) ^ std::uint64_t{1} << 63;
    return descending ? ~key : key;
}

// Whether text's head holds it whole: then equal heads are equal texts. A text that ends in
// a zero byte within the head has the same head as the text without it.
bool WholeInHead(std::string_view text) {
    return text.size() <= kTextHeadBytes && text.find('\0') == std::string_view::npos;
}

// Sorts rows keyed by TextKey as their texts, cellAt(row), order: runs of rows with equal heads
// by their whole texts, unless wholeInHead holds for every row of the run.
template <typename CellAt>
void SortTexts(std::span<KeyedRow<2>> rows, const CellAt& cellAt,
               const std::vector<bool>& wholeInHead, bool descending) {
    SortKeyedRows(rows);
    const auto before = [&cellAt, descending](const KeyedRow<2>& a, const KeyedRow<2>& b) {
        const std::strong_ordering order = cellAt(a.row) <=> cellAt(b.row);
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.row < b.row;
    };
    for (auto run = rows.begin(); run != rows.end();) {
        const auto runEnd = std::find_if(run + 1, rows.end(), [run](const KeyedRow<2>& row) {
            return row.key[0] != run->key[0] || row.key[1] != run->key[1];
        });
        if (!std::all_of(run + 1, runEnd, [&wholeInHead, run](const KeyedRow<2>& row) {
                return wholeInHead[row.row] && wholeInHead[run->row];
            }))
            std::sort(run, runEnd, before);
        run = runEnd;
    }
}

// "4096" as 4096; nothing for "", " 1", "+1", "1.5" or a number past 64 bits.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// SortedCellOrder of the cells cellAt(0), ... cellAt(count - 1), each read once in row order
// and then only where texts must be compared whole, so that the rows of a list need not be
// copied out first.
template <typename CellAt>
RowOrder SortedOrder(std::size_t count, const CellAt& cellAt, CellKind kind,
                     SortDirection direction, std::size_t limit) {
    const bool descending = direction == SortDirection::Descending;
    std::vector<KeyedRow<1>> values; // the rows with a number or a readable date
    std::vector<KeyedRow<2>> texts;  // the others, which sort as text
    std::vector<bool> wholeInHead(count);
    if (kind == CellKind::Text)
        texts.reserve(count);
    else
        values.reserve(count);
    CVisitInstantMemo instants;
    for (std::size_t row = 0; row < count; ++row) {
        const std::string_view cell = cellAt(row);
        std::optional<std::int64_t> value;
        if (kind == CellKind::Instant)
            value = instants.Read(cell);
        else if (kind == CellKind::Number)
            value = WholeNumber(cell);
        if (value) {
            values.push_back({{ValueKey(*value, descending)}, row});
        } else {
            texts.push_back(TextKey(cell, row, descending));
            wholeInHead[row] = WholeInHead(cell);
        }
    }
    SortKeyedRows(values);
    SortTexts(std::span(texts), cellAt, wholeInHead, descending);

    RowOrder order;
    order.reserve(std::min(limit, count));
    const auto append = [&order, limit](const auto& sorted) {
        for (auto row = sorted.begin(); row != sorted.end() && order.size() < limit; ++row)
            order.push_back(row->row);
    };
    if (descending) {
        append(values);
        append(texts);
    } else {
        append(texts);
        append(values);
    }
    return order;
}

CellKind KindOf(VisitorColumn column) {
    switch (column) {
    case VisitorColumn::Host:
        return CellKind::Text;
    case VisitorColumn::FirstVisit:
        return CellKind::Instant;
    default:
        return CellKind::Number;
    }
}

} // namespace

SortDirection DefaultSortDirection(VisitorColumn column) {
    return column == VisitorColumn::Host || column == VisitorColumn::FirstVisit
               ? SortDirection::Ascending
               : SortDirection::Descending;
}

RowOrder FileOrder(std::size_t rowCount) {
    RowOrder order(rowCount);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

RowOrder SortedCellOrder(std::span<const std::string_view> cells, CellKind kind,
                         SortDirection direction, std::size_t limit) {
    return SortedOrder(
        cells.size(), [cells](std::size_t row) { return cells[row]; }, kind, direction, limit);
}

RowOrder SortedRowOrder(const CVisitorRows& rows, VisitorColumn column, SortDirection direction,
                        std::size_t limit) {
    const auto cellAt = [&rows, column](std::size_t row) {
        return VisitorCells(rows[row])[static_cast<std::size_t>(column)];
    };
    return SortedOrder(rows.size(), cellAt, KindOf(column), direction, limit);
}
