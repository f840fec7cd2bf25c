#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "analyze/VisitorLogAnalysis.h"

// rows as an HTML table under the visitor list's headings, complete without script. Each
// heading names its sort key (data-key: host, visits, pages, bytes, first, as analyze --sort
// has them) and its first direction (data-first); each cell of a number or date column holds
// the value it sorts by (data-v: the count, or the first visit's instant in seconds), -Infinity
// for a cell that is none, so that the page's script compares numbers as numbers and dates as
// instants. Counts are shown with thousands separators, bytes with a short size beside them.
void AppendVisitorTable(std::string& out, std::span<const VisitorRow> rows);
