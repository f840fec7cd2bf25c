#include "analyze/KeyedRowSort.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kDigitValues = 256;
// Fewer rows than this sort faster by comparing than by another round of counting.
constexpr std::size_t kComparedRows = 32;

// A function object rather than a function, so that the sort calls it inline.
struct ByKeyThenRow {
    template <std::size_t Words>
    bool operator()(const KeyedRow<Words>& a, const KeyedRow<Words>& b) const {
        for (std::size_t word = 0; word < Words; ++word)
            if (a.key[word] != b.key[word])
                return a.key[word] < b.key[word];
        return a.row < b.row;
    }
};

// Byte digit of key, counted from the most significant.
template <std::size_t Words>
std::size_t Digit(const std::array<std::uint64_t, Words>& key, std::size_t digit) {
    return static_cast<std::size_t>(key[digit / 8] >> (56 - 8 * (digit % 8)) & 0xFF);
}

// The first byte from byte from on in which the keys of rows differ, Words * 8 if in none.
template <std::size_t Words>
std::size_t FirstDifferingByte(std::span<const KeyedRow<Words>> rows, std::size_t from) {
    std::array<std::uint64_t, Words> differing{};
    for (const KeyedRow<Words>& entry : rows)
        for (std::size_t word = 0; word < Words; ++word)
            differing[word] |= entry.key[word] ^ rows.front().key[word];
    std::size_t digit = from;
    while (digit < Words * 8 && Digit(differing, digit) == 0)
        ++digit;
    return digit;
}

// Sorts rows, whose keys agree before byte digit, leaving them in rows or, when intoOther, in
// other, which is as long and takes each round's rows as they are counted out. Each round
// counts out rows by one byte, keeping the order they came in, and hands on every group of
// rows that share it.
template <std::size_t Words>
void SortFrom(std::span<KeyedRow<Words>> rows, std::span<KeyedRow<Words>> other, std::size_t digit,
              bool intoOther) {
    while (digit < Words * 8 && rows.size() > kComparedRows) {
        std::array<std::size_t, kDigitValues> counts{};
        for (const KeyedRow<Words>& entry : rows)
            ++counts[Digit(entry.key, digit)];
        // A byte every row shares moves nothing, and hosts that share one often share several
        // ("10.", "2001:db8::"): one look at all of them finds the next that differs.
        if (counts[Digit(rows.front().key, digit)] == rows.size()) {
            digit = FirstDifferingByte<Words>(rows, digit + 1);
            continue;
        }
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
        std::sort(rows.begin(), rows.end(), ByKeyThenRow());
    if (intoOther)
        std::copy(rows.begin(), rows.end(), other.begin());
}

// Sorts rows from the first byte of their keys on. Counting out by the low bytes first would
// take a round for every byte in which hosts differ, most of the 16; from the first byte on,
// the groups are soon small enough to compare.
template <std::size_t Words> void SortByFirstBytesFirst(std::span<KeyedRow<Words>> rows) {
    const auto other = std::make_unique_for_overwrite<KeyedRow<Words>[]>(rows.size());
    SortFrom(rows, std::span(other.get(), rows.size()), 0, false);
}

// Counts out rows by kBits bits of their key at a time, the lowest first: each round keeps the
// order of the last among rows that share its bits. Counts and dates, differing mostly in their
// low bits, need only a few rounds.
template <unsigned kBits> void SortByLowBitsFirst(std::span<KeyedRow<1>> rows) {
    constexpr std::size_t kValues = std::size_t{1} << kBits;
    constexpr std::size_t kRounds = (64 + kBits - 1) / kBits;
    const auto digit = [](const KeyedRow<1>& entry, std::size_t round) {
        return static_cast<std::size_t>(entry.key[0] >> (round * kBits) & (kValues - 1));
    };
    std::vector<std::array<std::size_t, kValues>> counts(kRounds);
    for (const KeyedRow<1>& entry : rows)
        for (std::size_t round = 0; round < kRounds; ++round)
            ++counts[round][digit(entry, round)];
    const auto other = std::make_unique_for_overwrite<KeyedRow<1>[]>(rows.size());
    std::span<KeyedRow<1>> from = rows;
    std::span<KeyedRow<1>> to(other.get(), rows.size());
    for (std::size_t round = 0; round < kRounds; ++round) {
        std::array<std::size_t, kValues>& next = counts[round];
        // Bits every row shares, as the high ones of small counts, move nothing.
        if (next[digit(rows.front(), round)] == rows.size())
            continue;
        std::size_t start = 0;
        for (std::size_t& count : next)
            start += std::exchange(count, start);
        for (const KeyedRow<1>& entry : from)
            to[next[digit(entry, round)]++] = entry;
        std::swap(from, to);
    }
    if (from.data() != rows.data())
        std::copy(from.begin(), from.end(), rows.begin());
}

// Rows enough that counting out by 16 bits, in fewer rounds, saves more than clearing and
// adding up 65,536 counts a round costs; below, 11 bits keep all counts within the cache.
constexpr std::size_t kWideRows = std::size_t{1} << 19;

} // namespace

void SortKeyedRows(std::span<KeyedRow<1>> rows) {
    if (rows.size() >= kWideRows)
        SortByLowBitsFirst<16>(rows);
    else if (rows.size() > 1)
        SortByLowBitsFirst<11>(rows);
}

void SortKeyedRows(std::span<KeyedRow<2>> rows) {
    if (rows.size() > 1)
        SortByFirstBytesFirst(rows);
}
