#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analyze/VisitorLogAnalysis.h"

// The columns of the visitor list, in the order of kVisitorColumnHeadings.
enum class VisitorColumn { Host, Visits, Pages, Bytes, FirstVisit };

enum class SortDirection { Ascending, Descending };

// Positions in a vector of rows, in the order the rows are shown.
using RowOrder = std::vector<std::size_t>;

// The direction a first sort by column takes: the largest numbers first, as the heaviest hosts
// are what a sort by visits, pages or bytes is for; hosts from A, first visits from the earliest.
SortDirection DefaultSortDirection(VisitorColumn column);

// 0, 1, ... rowCount - 1: the rows as the file holds them.
RowOrder FileOrder(std::size_t rowCount);

// The positions of rows sorted by column. Visits, pages and bytes compare as 64-bit numbers,
// first visits as instants (the log's date with its zone, so "13:55:36 -0700" and
// "22:55:36 +0200" are equal), hosts as bytes. A cell that is no number or no readable date,
// the empty one among them, comes before every number or date in ascending order, and such
// cells compare as text among themselves. Rows with equal keys keep their file order in both
// directions, so reversing a sort moves only rows that differ.
RowOrder SortedRowOrder(std::span<const VisitorRow> rows, VisitorColumn column,
                        SortDirection direction);
