#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "analyze/VisitorLogAnalysis.h"

// The columns of the visitor list, in the order of kVisitorColumnHeadings.
enum class VisitorColumn { Host, Visits, Pages, Bytes, FirstVisit };

enum class SortDirection { Ascending, Descending };

// Positions in a vector of rows, in the order the rows are shown.
using RowOrder = std::vector<std::size_t>;

// No limit to the positions a sort gives.
inline constexpr std::size_t kAllRows = static_cast<std::size_t>(-1);

// The direction a first sort by column takes: the largest numbers first, as the heaviest hosts
// are what a sort by visits, pages or bytes is for; hosts from A, first visits from the earliest.
SortDirection DefaultSortDirection(VisitorColumn column);

// 0, 1, ... rowCount - 1: the rows as the file holds them.
RowOrder FileOrder(std::size_t rowCount);

// How the cells of a column compare.
enum class CellKind { Text, Number, Instant };

// The positions of cells sorted as kind has them: numbers as 64-bit numbers, instants as visit
// dates with their zone, read as ReadVisitDate reads them (so "13:55:36 -0700" and
// "22:55:36 +0200" are equal), text as bytes. A
// cell that is no number or no readable date, the empty one among them, comes before every
// number or date in ascending order, and such cells compare as text among themselves. Equal
// cells keep their order in both directions, so reversing a sort moves only cells that differ.
// With a limit, only the first limit positions of that order.
RowOrder SortedCellOrder(std::span<const std::string_view> cells, CellKind kind,
                         SortDirection direction, std::size_t limit = kAllRows);

// The positions of rows sorted by column, as SortedCellOrder has their cells of that column:
// visits, pages and bytes as numbers, first visits as instants, hosts as text.
RowOrder SortedRowOrder(const CVisitorRows& rows, VisitorColumn column, SortDirection direction,
                        std::size_t limit = kAllRows);
