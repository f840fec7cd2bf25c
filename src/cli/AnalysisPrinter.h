#pragma once

#include <cstddef>
#include <ostream>
#include <span>

#include "analyze/CsvRecord.h"
#include "analyze/VisitorLogAnalysis.h"
#include "cli/ClassColumns.h"

// The printers show the rows of summary at the positions of order, in that order; the totals
// are always the whole file's. The class columns of classes follow each row's own, from
// summary.classes.

// Totals, then one aligned row per visitor under the column headings, which are there also
// when no row is.
void PrintTable(std::ostream& out, const VisitorLogSummary& summary,
                std::span<const std::size_t> order, ClassColumnSet classes = ClassColumnSet::None);

// One object: the three totals and the array "visitors"; every value the text of the file.
void PrintJson(std::ostream& out, const VisitorLogSummary& summary,
               std::span<const std::size_t> order, ClassColumnSet classes = ClassColumnSet::None);

// The CSV of the rows with the class columns after each row's own.
void PrintCsvWithClasses(std::ostream& out, const VisitorLogSummary& summary,
                         std::span<const std::size_t> order, ClassColumnSet classes,
                         CsvCellForm form);
