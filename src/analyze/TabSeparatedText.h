#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "analyze/HostVisits.h"
#include "analyze/VisitorLogAnalysis.h"

// The rows at the positions of order as lines of tab-separated cells, each ending in "\n", with
// the column headings first when withHeadings: what a spreadsheet or an editor takes from the
// clipboard. Control characters in a value, a tab among them, are written \xHH so that each
// line stays one row of cells.
std::string VisitorTabText(const CVisitorRows& rows, std::span<const std::size_t> order,
                           bool withHeadings);
// The same for the visits of one host.
std::string VisitTabText(std::span<const VisitRow> rows, std::span<const std::size_t> order,
                         bool withHeadings);
