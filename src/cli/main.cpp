#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>

#include "BuildConfig.h"
#include "analyze/VisitorLogAnalysis.h"
#include "cli/AnalysisPrinter.h"
#include "cli/CliOwner.h"
#include "convert/ConvertError.h"
#include "convert/OutputPathCheck.h"
#include "xml/XmlError.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Fail(const std::string& message) {
    std::cerr << "tallyvane-cli: " << message << '\n';
    return kExitFailure;
}

int FinishOutput() {
    std::cout.flush();
    if (!std::cout)
        return Fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    return 0;
}

int RunConvert(const std::string& accessLog, const std::string& visitorLog, bool localTime,
               bool quiet) {
    const bool showProgress = !quiet && ::isatty(STDERR_FILENO);
    CCliOwner owner(visitorLog, localTime, showProgress);
    CLogConverter converter(owner);
    owner.Attach(converter);
    try {
        // Fails before the work rather than after it.
        RefuseToOverwriteAccessLog(accessLog, visitorLog);
        converter.ConvertLogToXml(accessLog);
    } catch (const std::exception& error) {
        if (showProgress)
            std::cerr << "\r\033[K";
        return Fail(error.what());
    }
    std::cout << owner.TotalsText();
    return FinishOutput();
}

int RunAnalyze(const std::string& visitorLog, const std::string& format) {
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, visitorLog);
    switch (summary.outcome) {
    case VisitorLogSummary::Outcome::LoadFailed:
        return Fail("cannot load visitor log '" + visitorLog + "': " + summary.error);
    case VisitorLogSummary::Outcome::NoDataroot:
        return Fail("cannot load visitor log '" + visitorLog +
                    "': it has no dataroot element, so it is not a visitor log");
    case VisitorLogSummary::Outcome::Loaded:
        break;
    }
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
                 "or gzip) into an XML visitor log, and shows what a visitor log holds.",
                 "tallyvane-cli"};
    app.set_version_flag("--version", "Tallyvane " TALLYVANE_VERSION_TEXT);
    app.require_subcommand(1);

    bool localTime = false;
    bool quiet = false;
    std::string accessLog, visitorLog, format = "table";

    CLI::App* convert = app.add_subcommand(
        "convert", "Convert ACCESS_LOG into the visitor log VISITOR_LOG and print its totals");
    convert->add_flag("--local-time", localTime,
                      "Write visit dates in this computer's standard time instead of the log's");
    convert->add_flag("--quiet", quiet, "Draw no progress bar");
    convert->add_option("ACCESS_LOG", accessLog, "Access log to read")->required();
    convert->add_option("VISITOR_LOG", visitorLog, "Visitor log to write (replaced whole)")
        ->required();

    CLI::App* analyze = app.add_subcommand(
        "analyze", "Print the totals of VISITOR_LOG and one row per visitor, in file order");
    analyze->add_option("--format", format, "Output: table, csv (visitor rows) or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    analyze->add_option("VISITOR_LOG", visitorLog, "Visitor log to read")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : kExitUsage;
    }

    try {
        if (convert->parsed())
            return RunConvert(accessLog, visitorLog, localTime, quiet);
        return RunAnalyze(visitorLog, format);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory");
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
