#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string_view>

#include "BuildConfig.h"
#include "analyze/VisitorCsv.h"
#include "analyze/VisitorLogAnalysis.h"
#include "cli/AnalysisPrinter.h"
#include "cli/AnalyzeOptions.h"
#include "cli/CliMessages.h"
#include "cli/CommandLineArguments.h"
#include "cli/ConvertCommand.h"
#include "cli/RawCsvOption.h"
#include "cli/VisitsCommand.h"

namespace {

int RunAnalyze(const AnalyzeRequest& request) {
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, request.visitorLog);
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        return Fail("cannot load visitor log '" + request.visitorLog + "': " + summary.error);
    const RowOrder order = RowsToPrint(request, summary.rows);
    if (request.format == "csv") {
        pugi::xml_writer_stream out(std::cout);
        WriteVisitorCsv(out, summary.rows, order, CsvCellFormFor(request.raw));
    } else if (request.format == "json") {
        PrintJson(std::cout, summary, order);
    } else {
        PrintTable(std::cout, summary, order);
    }
    return FinishOutput();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tallyvane condenses a web server's access log (Apache Combined Log Format, plain "
                 "or compressed with gzip, xz, bzip2 or zstd) into an XML visitor log, and shows "
                 "what a visitor log holds.",
                 "tallyvane-cli"};
    app.set_version_flag("--version", "Tallyvane " TALLYVANE_VERSION_TEXT);
    app.require_subcommand(1);

    CConvertCommand convert(app);
    AnalyzeRequest analyzeRequest;

    CLI::App* analyze = app.add_subcommand(
        "analyze", "Print the totals of VISITOR_LOG and one row per visitor, in file order unless "
                   "sorted");
    AddAnalyzeOptions(*analyze, analyzeRequest);

    std::string visitorLog, host, format = "table";
    bool raw = false;
    CLI::App* visits = app.add_subcommand(
        "visits",
        "Print every visit of HOST in VISITOR_LOG: date and first request, in file order");
    visits->add_option("--format", format, "Output: table, csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    AddRawCsvOption(*visits, raw, format);
    visits->add_option("VISITOR_LOG", visitorLog, "Visitor log to read")->required();
    visits->add_option("HOST", host, "Host whose visits to print, as analyze shows it")->required();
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

    try {
        if (convert.Parsed())
            return convert.Run();
        if (visits->parsed()) {
            if (const auto failure =
                    PrintHostVisits(std::cout, visitorLog, host, format, CsvCellFormFor(raw)))
                return Fail(*failure);
            return FinishOutput();
        }
        return RunAnalyze(analyzeRequest);
    } catch (const std::exception& error) {
        if (!IsOutOfMemory(error))
            return Fail(error.what());
        // Told only here, once the command's document has given its memory back.
        if (convert.Parsed())
            return Fail(convert.OutOfMemoryText());
        const std::string& loaded = visits->parsed() ? visitorLog : analyzeRequest.visitorLog;
        return Fail("cannot load visitor log '" + loaded + "': not enough memory");
    }
}
