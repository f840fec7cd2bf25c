#include "cli/RawCsvOption.h"

void AddRawCsvOption(CLI::App& command, bool& raw, const std::string& format) {
    command.add_flag("--raw", raw,
                     "With --format csv: write every cell exactly, also one that a spreadsheet "
                     "would run as a formula, which is otherwise marked as text by a leading '");
    // Checked once the whole command line is read, as --format may come after --raw.
    command.final_callback([&raw, &format] {
        if (raw && format != "csv")
            throw CLI::ValidationError("--raw",
                                       "works with --format csv only, not with '" + format + "'");
    });
}
