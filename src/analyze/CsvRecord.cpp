/*
 * Writes one CSV field, putting a quote before text a spreadsheet would run as a formula and
 * wrapping the field in quotes when it holds a separator, a quote or a line break.
 */
#include "analyze/CsvRecord.h"

namespace {

bool CouldRunAsFormula(std::string_view text) {
    return !text.empty() && text != "-" &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

} // namespace

void AppendCsvField(std::string& out, std::string_view text, CsvCellForm form) {
    const std::string_view textPrefix =
        form == CsvCellForm::FormulaSafe && CouldRunAsFormula(text) ? "'" : "";
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += textPrefix;
        out += text;
        return;
    }
    // The prefix goes just inside the opening quote.
    out += '"';
    out += textPrefix;
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}
