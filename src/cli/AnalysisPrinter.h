#pragma once

#include <cstddef>
#include <ostream>
#include <span>

#include "analyze/VisitorLogAnalysis.h"

// The printers show the rows of summary at the positions of order, in that order; the totals
// are always the whole file's.

// Totals, then one aligned row per visitor under the column headings, which are there also
// when no row is.
void PrintTable(std::ostream& out, const VisitorLogSummary& summary,
                std::span<const std::size_t> order);

// One object: the three totals and the array "visitors"; every value the text of the file.
void PrintJson(std::ostream& out, const VisitorLogSummary& summary,
               std::span<const std::size_t> order);
