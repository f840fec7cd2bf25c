#pragma once

#include <string>
#include <string_view>

// One CSV field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break,
// quotes doubled inside.
void AppendCsvField(std::string& out, std::string_view text);

// One CSV record of cells, ended by CRLF. Every CSV the program writes is made of these, so the
// command line and the window give the same bytes.
template <typename Cells> void AppendCsvRecord(std::string& out, const Cells& cells) {
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first)
            out += ',';
        first = false;
        AppendCsvField(out, cell);
    }
    out += "\r\n";
}
