#include "analyze/KeyedRowSort.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::size_t kDigitValues = 256;
// Fewer rows than this sort faster by comparing than by another round of counting.
constexpr std::size_t kComparedRows = 64;

template <std::size_t Words> bool Before(const KeyedRow<Words>& a, const KeyedRow<Words>& b) {
    for (std::size_t word = 0; word < Words; ++word)
        if (a.key[word] != b.key[word])
            return a.key[word] < b.key[word];
    return a.row < b.row;
}

// Byte digit of key, counted from the most significant.
template <std::size_t Words>
std::size_t Digit(const std::array<std::uint64_t, Words>& key, std::size_t digit) {
    return static_cast<std::size_t>(key[digit / 8] >> (56 - 8 * (digit % 8)) & 0xFF);
}

// Sorts rows, whose keys agree before byte digit, leaving them in rows or, when intoOther, in
// other, which is as long and takes each round's rows as they are counted out. Each round
// counts out rows by one byte, keeping the order they came in, and hands on every group of
// rows that share it.
template <std::size_t Words>
void SortFrom(std::span<KeyedRow<Words>> rows, std::span<KeyedRow<Words>> other, std::size_t digit,
              bool intoOther) {
    for (; digit < Words * 8 && rows.size() > kComparedRows; ++digit) {
        std::array<std::size_t, kDigitValues> counts{};
        for (const KeyedRow<Words>& entry : rows)
            ++counts[Digit(entry.key, digit)];
        // A byte every row shares, as the high bytes of small counts, moves nothing.
        if (counts[Digit(rows.front().key, digit)] == rows.size())
            continue;
        std::array<std::size_t, kDigitValues> next;
        std::size_t start = 0;
        for (std::size_t value = 0; value < kDigitValues; ++value) {
            next[value] = start;
            start += counts[value];
        }
        for (const KeyedRow<Words>& entry : rows)
            other[next[Digit(entry.key, digit)]++] = entry;
        start = 0;
        for (const std::size_t count : counts) {
            if (count != 0)
                SortFrom(other.subspan(start, count), rows.subspan(start, count), digit + 1,
                         !intoOther);
            start += count;
        }
        return;
    }
    // Rows whose whole keys agree are in row order already, having come in so.
    if (digit < Words * 8)
        std::sort(rows.begin(), rows.end(), Before<Words>);
    if (intoOther)
        std::copy(rows.begin(), rows.end(), other.begin());
}

template <std::size_t Words> void SortAll(std::span<KeyedRow<Words>> rows) {
    if (rows.size() < 2)
        return;
    // Counts and dates mostly agree in their high bytes; finding the first byte that differs
    // anywhere spares counting through the others one by one.
    std::array<std::uint64_t, Words> differing{};
    for (const KeyedRow<Words>& entry : rows)
        for (std::size_t word = 0; word < Words; ++word)
            differing[word] |= entry.key[word] ^ rows.front().key[word];
    std::size_t digit = 0;
    while (digit < Words * 8 && Digit(differing, digit) == 0)
        ++digit;
    const auto other = std::make_unique_for_overwrite<KeyedRow<Words>[]>(rows.size());
    SortFrom(rows, std::span(other.get(), rows.size()), digit, false);
}

} // namespace

void SortKeyedRows(std::span<KeyedRow<1>> rows) {
    SortAll(rows);
}

void SortKeyedRows(std::span<KeyedRow<2>> rows) {
    SortAll(rows);
}
