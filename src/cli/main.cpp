#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "cli/AnalyzeCommand.h"
#include "cli/CliMessages.h"
#include "cli/CommandLineArguments.h"
#include "cli/ConvertCommand.h"
#include "cli/OverviewCommand.h"
#include "cli/ReportCommand.h"
#include "cli/VisitsCommand.h"

int main(int argc, char** argv) {
    // Standard output only through std::cout: kept in step with C's stdio, every write took a
    // lock and a call of its own, most of the time of a large visitor log's rows.
    std::ios::sync_with_stdio(false);
    CLI::App app{"Tallyvane condenses a web server's access log (Apache Combined Log Format, plain "
                 "or compressed with gzip, xz, bzip2 or zstd) into an XML visitor log, and shows "
                 "what a visitor log holds.",
                 "tallyvane-cli"};
    app.set_version_flag("--version", "Tallyvane " TALLYVANE_VERSION_TEXT);
    app.require_subcommand(1);

    CConvertCommand convert(app);
    CAnalyzeCommand analyze(app);
    CVisitsCommand visits(app);
    COverviewCommand overview(app);
    CReportCommand report(app);
    const std::array<CCliCommand*, 5> commands{&convert, &analyze, &visits, &overview, &report};
    RefuseEmptyFileNames(app);

    try {
        const std::vector<const char*> arguments = WithEmptyValuesKept(app, argc, argv);
        app.parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) { // --help or --version, printed by CLI11
            app.exit(error);
            return FinishOutput();
        }
        if (const auto stray = FirstUnknownOption(app, argc, argv))
            return FailUsage("'" + std::string(*stray) +
                             "' is not an option; to name a file that starts with '-', put '--' "
                             "before it");
        return FailUsage(error.what());
    }

    // require_subcommand(1) leaves exactly one chosen.
    CCliCommand& chosen = **std::find_if(commands.begin(), commands.end(),
                                         [](CCliCommand* c) { return c->Parsed(); });
    try {
        return chosen.Run();
    } catch (const std::exception& error) {
        if (!IsOutOfMemory(error))
            return Fail(error.what());
        // Told only here, once the command's document has given its memory back.
        return Fail(chosen.OutOfMemoryText());
    }
}
