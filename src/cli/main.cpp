#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "BuildConfig.h"
#include "analyze/VisitorLogAnalysis.h"
#include "cli/AnalysisPrinter.h"
#include "cli/CliOwner.h"
#include "cli/RejectsFile.h"
#include "cli/SkippedLinesNote.h"
#include "cli/TerminalText.h"
#include "cli/VisitsCommand.h"
#include "convert/ConvertError.h"
#include "convert/OutputPathCheck.h"
#include "xml/XmlError.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Messages name files and quote arguments, and those may hold anything a file name can.
void PrintMessage(std::string_view message) {
    std::cerr << "tallyvane-cli: " << ToTerminalText(message) << '\n';
}

int Fail(std::string_view message) {
    PrintMessage(message);
    return kExitFailure;
}

int FailUsage(std::string_view message) {
    PrintMessage(message);
    std::cerr << "Run with --help for more information.\n";
    return kExitUsage;
}

// pugixml reports running out through CXmlError, the standard library through bad_alloc.
bool IsOutOfMemory(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return true;
    const auto* xmlError = dynamic_cast<const CXmlError*>(&error);
    return xmlError && xmlError->status() == E_OUTOFMEMORY_STATUS;
}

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

int FinishOutput() {
    std::cout.flush();
    if (!std::cout)
        return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

// True when the visitor log goes where standard output goes (/dev/stdout, or the same file).
bool IsStandardOutput(const std::string& path) {
    struct stat out {}, target {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(path.c_str(), &target) == 0 &&
           out.st_dev == target.st_dev && out.st_ino == target.st_ino;
}

struct ConvertRequest {
    std::string accessLog;
    std::string visitorLog;
    std::optional<std::string> rejectsPath;
    ConvertOptions options;
    bool localTime = false;
    bool quiet = false;
    bool force = false;
};

// "30" as 30; nothing for zero, a sign, blanks, a fraction or a number past 64 bits.
std::optional<std::int64_t> PositiveWholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() ||
        end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// The visit rule in words, for a conversion that does not use the default one.
std::string IdleRuleText(std::int64_t minutes) {
    return "a visit ends after " + std::to_string(minutes) +
           (minutes == 1 ? " minute" : " minutes") + " without a request from that host";
}

int RunConvert(const ConvertRequest& request) {
    const std::string& accessLog = request.accessLog;
    const std::string& visitorLog = request.visitorLog;
    const bool showProgress = !request.quiet && ::isatty(STDERR_FILENO);
    std::optional<CRejectsFile> rejects;
    CCliOwner owner(visitorLog, request.localTime, showProgress, request.force);
    CLogConverter converter(owner);
    try {
        // Everything that would make the save fail is told before the work, not after it.
        RefuseUnwritableOutput(visitorLog);
        RefuseToOverwriteAccessLog(accessLog, visitorLog);
        if (!request.force)
            RefuseToReplaceNonVisitorLog(visitorLog);
        if (request.rejectsPath) {
            rejects.emplace(*request.rejectsPath);
            rejects->RefuseUnwritableTarget(accessLog);
            owner.ListRejectsIn(&*rejects);
        }
        converter.ConvertLogToXml(accessLog, request.options);
    } catch (const std::exception& error) {
        if (showProgress)
            std::cerr << "\r\033[K";
        if (IsOutOfMemory(error))
            throw;
        return Fail(error.what());
    }
    if (const std::optional<std::string>& failure = owner.SaveError())
        return Fail(*failure);
    if (rejects)
        if (const std::optional<std::string> failure = rejects->Save())
            return Fail(*failure);
    if (request.options.idleMinutes)
        PrintMessage(IdleRuleText(*request.options.idleMinutes));
    if (converter.LinesRead() > 0 && converter.AcceptedLines() == 0)
        PrintMessage("warning: no line of '" + accessLog + "' is an access-log line");
    if (const std::string note =
            SkippedLinesNote(converter.Rejects(), converter.LinesRead(), request.rejectsPath);
        !note.empty())
        PrintMessage(note);
    // With the visitor log on standard output, the totals must not end up inside it.
    (IsStandardOutput(visitorLog) ? std::cerr : std::cout) << owner.TotalsText();
    return FinishOutput();
}

int RunAnalyze(const std::string& visitorLog, const std::string& format) {
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, visitorLog);
    if (summary.outcome != VisitorLogSummary::Outcome::Loaded)
        return Fail("cannot load visitor log '" + visitorLog + "': " + summary.error);
    if (format == "csv")
        PrintCsv(std::cout, summary);
    else if (format == "json")
        PrintJson(std::cout, summary);
    else
        PrintTable(std::cout, summary);
    return FinishOutput();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tallyvane condenses a web server's access log (Apache Combined Log Format, plain "
                 "or compressed with gzip, xz, bzip2 or zstd) into an XML visitor log, and shows what a visitor log holds.",
                 "tallyvane-cli"};
    app.set_version_flag("--version", "Tallyvane " TALLYVANE_VERSION_TEXT);
    app.require_subcommand(1);

    ConvertRequest request;
    std::string rejectsPath, idleMinutes, localTimeForm;
    std::string visitorLog, host, format = "table";

    CLI::App* convert = app.add_subcommand(
        "convert", "Convert ACCESS_LOG into the visitor log VISITOR_LOG and print its totals");
    CLI::Option* localTimeOption = convert->add_flag(
        "--local-time", localTimeForm,
        "Write visit dates in this computer's standard time instead of the log's; "
        "--local-time=dst with the offset in force at each date, daylight saving included");
    convert->add_flag("--quiet", request.quiet, "Draw no progress bar");
    convert->add_flag("--force", request.force,
                      "Replace VISITOR_LOG even when it is a file that is not a visitor log");
    CLI::Option* idleOption = convert->add_option(
        "--idle-minutes", idleMinutes,
        "End a visit after N minutes without a request from its host, instead of when the host "
        "changes from the previous line");
    idleOption->type_name("N");
    CLI::Option* rejectsOption = convert->add_option(
        "--rejects", rejectsPath,
        "Write every skipped line to FILE: line number, reason and text, separated by tabs");
    rejectsOption->type_name("FILE");
    convert->add_option("ACCESS_LOG", request.accessLog, "Access log to read")->required();
    convert->add_option("VISITOR_LOG", request.visitorLog, "Visitor log to write (replaced whole)")
        ->required();

    CLI::App* analyze = app.add_subcommand(
        "analyze", "Print the totals of VISITOR_LOG and one row per visitor, in file order");
    analyze->add_option("--format", format, "Output: table, csv (visitor rows) or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    analyze->add_option("VISITOR_LOG", visitorLog, "Visitor log to read")->required();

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
        if (convert->parsed()) {
            if (rejectsOption->count() > 0)
                request.rejectsPath = rejectsPath;
            if (localTimeOption->count() > 0) {
                // A flag given bare reads as "true".
                if (localTimeForm != "true" && localTimeForm != "dst")
                    return FailUsage("--local-time takes no value or 'dst', not '" +
                                     localTimeForm + "'");
                request.localTime = true;
                request.options.localTimeWithDaylightSaving = localTimeForm == "dst";
            }
            if (idleOption->count() > 0) {
                request.options.idleMinutes = PositiveWholeNumber(idleMinutes);
                if (!request.options.idleMinutes)
                    return FailUsage(
                        "--idle-minutes takes a positive whole number of minutes, not '" +
                        idleMinutes + "'");
            }
            return RunConvert(request);
        }
        if (visits->parsed()) {
            if (const auto failure = PrintHostVisits(std::cout, visitorLog, host, format))
                return Fail(*failure);
            return FinishOutput();
        }
        return RunAnalyze(visitorLog, format);
    } catch (const std::exception& error) {
        if (!IsOutOfMemory(error))
            return Fail(error.what());
        // Told only here, once the command's document has given its memory back.
        if (convert->parsed())
            return Fail("cannot convert access log '" + request.accessLog +
                        "': not enough memory");
        return Fail("cannot load visitor log '" + visitorLog + "': not enough memory");
    }
}
