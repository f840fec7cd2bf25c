#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "analyze/CsvRecord.h"
#include "analyze/VisitorLogAnalysis.h"
#include "files/ByteSink.h"

// The column headings and one record for each position of order, as RFC 4180 has it: CRLF line
// ends, a field quoted when it holds a comma, a quote or a line break, quotes doubled inside;
// each cell in form. The command line prints this and the window exports it, so both give the
// same bytes.
void WriteVisitorCsv(IByteSink& out, const CVisitorRows& rows, std::span<const std::size_t> order,
                     CsvCellForm form = CsvCellForm::FormulaSafe);

// WriteVisitorCsv into the file at path, safe to open in a spreadsheet, replaced whole or not
// at all. Nothing on success, else "cannot write CSV file 'PATH': REASON".
std::optional<std::string> SaveVisitorCsv(const std::string& path, const CVisitorRows& rows,
                                          std::span<const std::size_t> order);
