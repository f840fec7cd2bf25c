#pragma once

#include <ostream>
#include <string_view>

#include "analyze/VisitorLogAnalysis.h"

// Totals, then one aligned row per visitor under the column headings.
void PrintTable(std::ostream& out, const VisitorLogSummary& summary);

// The column headings and one record per visitor (RFC 4180: CRLF, quotes where needed).
void PrintCsv(std::ostream& out, const VisitorLogSummary& summary);

// One object: the three totals and the array "visitors"; every value the text of the file.
void PrintJson(std::ostream& out, const VisitorLogSummary& summary);
