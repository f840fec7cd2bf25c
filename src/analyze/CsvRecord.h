#pragma once

#include <string>
#include <string_view>

// How the text of a cell is written. Requests, referrers and agents are whatever a client sent,
// and a spreadsheet runs a cell that starts with '=', '+', '-', '@', a tab or a carriage return
// as a formula; FormulaSafe writes such a cell after a '\'', which makes it text there. A lone
// "-" (no referrer, no agent) is no formula and stays, as do the counts, which are digits. Raw
// keeps every cell exactly as it is, for scripts.
enum class CsvCellForm { FormulaSafe, Raw };

// One CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break,
// quotes doubled inside.
void AppendCsvField(std::string& out, std::string_view text,
                    CsvCellForm form = CsvCellForm::FormulaSafe);

// One CSV record of cells, ended by CRLF. Every CSV the program writes is made of these, so the
// command line and the window give the same bytes.
template <typename Cells>
void AppendCsvRecord(std::string& out, const Cells& cells,
                     CsvCellForm form = CsvCellForm::FormulaSafe) {
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first)
            out += ',';
        first = false;
        AppendCsvField(out, cell, form);
    }
    out += "\r\n";
}
