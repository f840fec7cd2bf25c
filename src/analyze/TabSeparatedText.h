#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analyze/HostVisits.h"
#include "analyze/VisitorLogAnalysis.h"

// The rows at the positions of order as lines of tab-separated cells, each ending in "\n", with
// the column headings first when withHeadings: what a spreadsheet or an editor takes from the
// clipboard. Control characters in a value, a tab among them, are written \xHH so that each
// line stays one row of cells.
std::string VisitorTabText(const CVisitorRows& rows, std::span<const std::size_t> order,
                           bool withHeadings);
// The same for the visits of one host, each row's cells followed by those of the same row in
// extraCells (one row of cells for each visit, or none at all) under extraHeadings: the columns a
// window shows after a visit's own.
std::string VisitTabText(std::span<const VisitRow> rows, std::span<const std::size_t> order,
                         bool withHeadings, std::span<const char* const> extraHeadings = {},
                         std::span<const std::vector<std::string>> extraCells = {});
