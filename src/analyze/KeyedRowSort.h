#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// A row with the key it sorts by, the key's words most significant first, so that comparing
// keys is comparing unsigned numbers.
template <std::size_t Words> struct KeyedRow {
    std::array<std::uint64_t, Words> key;
    std::size_t row;
};

// Sorts rows, handed in in row order, by key, keeping rows of equal keys in row order, in time
// linear in their number: a radix sort, on a one-word key (a number) from its low bits up, on a
// longer one (a text's head) from its first byte on, as far as the rows differ.
void SortKeyedRows(std::span<KeyedRow<1>> rows);
void SortKeyedRows(std::span<KeyedRow<2>> rows);
