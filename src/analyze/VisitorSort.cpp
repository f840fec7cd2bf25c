#include "analyze/VisitorSort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <compare>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>

#include "analyze/VisitDate.h"

namespace {

// What a row is sorted by, worked out once per row so that the sort itself only compares.
struct SortKey {
    std::int64_t value = 0;                  // the number or instant, when hasValue
    std::array<std::uint64_t, 2> textHead{}; // the text's first 16 bytes, big-endian, zeros after
    std::string_view text;                   // compared when neither key has a value
    std::size_t row = 0;
    bool hasValue = false;
};

// The first bytes of text as numbers that order as the bytes do. An IPv4 address fits whole,
// and comparing them spares the sort a visit to each row's text, which lies anywhere in memory.
std::array<std::uint64_t, 2> TextHead(std::string_view text) {
    std::array<std::uint64_t, 2> head{};
    for (std::size_t i = 0; i < 16; ++i)
        head[i / 8] =
            head[i / 8] << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    return head;
}

std::strong_ordering CompareKeys(const SortKey& a, const SortKey& b) {
    if (a.hasValue != b.hasValue)
        return a.hasValue <=> b.hasValue;
    if (a.hasValue)
        return a.value <=> b.value;
    if (a.textHead != b.textHead)
        return a.textHead <=> b.textHead;
    return a.text <=> b.text;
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

std::vector<SortKey> SortKeys(std::span<const std::string_view> cells, CellKind kind) {
    std::vector<SortKey> keys(cells.size());
    // Visitor logs are written in time order, so neighbouring dates mostly share a day, which
    // the reader then does not work out again.
    CVisitInstantReader instants;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SortKey& key = keys[i];
        key.row = i;
        key.text = cells[i];
        std::optional<std::int64_t> value;
        if (kind == CellKind::Instant)
            value = instants.Read(key.text);
        else if (kind == CellKind::Number)
            value = WholeNumber(key.text);
        key.hasValue = value.has_value();
        key.value = value.value_or(0);
        if (!key.hasValue)
            key.textHead = TextHead(key.text);
    }
    return keys;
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
    std::vector<SortKey> keys = SortKeys(cells, kind);
    const bool descending = direction == SortDirection::Descending;
    // The position settles ties, which makes the unstable but faster sorts stable, and the
    // first positions of a partial sort those of the whole.
    const auto before = [descending](const SortKey& a, const SortKey& b) {
        const std::strong_ordering order = CompareKeys(a, b);
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.row < b.row;
    };
    if (limit < keys.size()) {
        std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(limit),
                          keys.end(), before);
        keys.resize(limit);
    } else {
        std::sort(keys.begin(), keys.end(), before);
    }
    RowOrder order(keys.size());
    std::transform(keys.begin(), keys.end(), order.begin(),
                   [](const SortKey& key) { return key.row; });
    return order;
}

RowOrder SortedRowOrder(const CVisitorRows& rows, VisitorColumn column, SortDirection direction,
                        std::size_t limit) {
    std::vector<std::string_view> cells(rows.size());
    std::transform(rows.begin(), rows.end(), cells.begin(), [column](const VisitorRowView& row) {
        return VisitorCells(row)[static_cast<std::size_t>(column)];
    });
    return SortedCellOrder(cells, KindOf(column), direction, limit);
}
