#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string_view>

#include "BuildConfig.h"
#include "analyze/VisitorLogAnalysis.h"
#include "analyze/VisitorCsv.h"
#include "cli/AnalysisPrinter.h"
#include "cli/AnalyzeOptions.h"
#include "cli/CliMessages.h"
#include "cli/ConvertCommand.h"
#include "cli/VisitsCommand.h"

namespace {

// Whether arg is an option of the program or of one of its commands.
bool IsKnownOption(const CLI::App& app, std::string_view arg) {
    // CLI11 reads "-xvalue" as the option -x and "--name=value" as --name.
    const std::string name(arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg.substr(0, 2));
    if (app.get_option_no_throw(name))
        return true;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        if (command->get_option_no_throw(name))
            return true;
    return false;
}

// The first argument before "--" that looks like an option but is none: a file whose name
// starts with '-', as often as not.
std::optional<std::string_view> FirstUnknownOption(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg.size() > 1 && arg.front() == '-' && !IsKnownOption(app, arg))
            return arg;
    }
    return std::nullopt;
}

int RunAnalyze(const AnalyzeRequest& request) {
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, request.visitorLog);
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        return Fail("cannot load visitor log '" + request.visitorLog + "': " + summary.error);
    const RowOrder order = RowsToPrint(request, summary.rows);
    if (request.format == "csv") {
        pugi::xml_writer_stream out(std::cout);
        WriteVisitorCsv(out, summary.rows, order);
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
                 "or compressed with gzip, xz, bzip2 or zstd) into an XML visitor log, and shows what a visitor log holds.",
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
    CLI::App* visits = app.add_subcommand(
        "visits", "Print every visit of HOST in VISITOR_LOG: date and first request, in file order");
    visits->add_option("--format", format, "Output: table, csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    visits->add_option("VISITOR_LOG", visitorLog, "Visitor log to read")->required();
    visits->add_option("HOST", host, "Host whose visits to print, exactly as the list shows it")
        ->required();

    try {
        app.parse(argc, argv);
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
            if (const auto failure = PrintHostVisits(std::cout, visitorLog, host, format))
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
