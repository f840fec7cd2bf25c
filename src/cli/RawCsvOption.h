#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "analyze/CsvRecord.h"

// Adds --raw to command, bound to raw: CSV cells exactly as the file holds them, without the
// mark that keeps a spreadsheet from running them. Given with a format (the value format is
// bound to) other than csv it is a usage error of the parse: JSON is already exact and the
// table always shows control characters escaped, so --raw could not do there what it says.
void AddRawCsvOption(CLI::App& command, bool& raw, const std::string& format);

inline CsvCellForm CsvCellFormFor(bool raw) {
    return raw ? CsvCellForm::Raw : CsvCellForm::FormulaSafe;
}
