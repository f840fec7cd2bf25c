/*
 * Registers the overview subcommand and, when it runs, reads the visitor log once, then hands the
 * overview to the table, CSV or JSON printer that --format chose.
 */
#include "cli/OverviewCommand.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/CliMessages.h"
#include "cli/OverviewPrinter.h"
#include "cli/RawCsvOption.h"

COverviewCommand::COverviewCommand(CLI::App& app) {
    CLI::App& command = AddTo(app, "overview",
                              "Print the totals of VISITOR_LOG, its visits per hour and per day, "
                              "and its top hosts by bytes and by page views");
    // The parser admits only these three values, so in Run anything not csv or json is the table.
    command.add_option("--format", m_format, "Output: table, csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    AddClassesOptions(command, m_classes,
                      "Add who made the visits: the visits of people, of robots and unidentified, "
                      "the top browsers, systems and robots and, with a country database, the top "
                      "countries");
    // --raw is checked against m_format only once the command line is parsed, so the order of the
    // two options does not matter.
    AddRawCsvOption(command, m_raw, m_format);
    command.add_option("VISITOR_LOG", m_visitorLog, "Visitor log to read")->required();
}

int COverviewCommand::Run() {
    CRequestedClassTally classes(m_classes);
    CXmlCursor cursor;
    const VisitorLogOverviewResult result =
        ReadVisitorLogOverview(cursor, m_visitorLog, classes.Get());
    // A non-empty error means nothing was read; the command fails before printing anything.
    if (!result.error.empty())
        return Fail("cannot load visitor log '" + m_visitorLog + "': " + result.error);
    if (m_format == "csv")
        PrintOverviewCsv(std::cout, result.overview, CsvCellFormFor(m_raw));
    else if (m_format == "json")
        PrintOverviewJson(std::cout, result.overview);
    else
        PrintOverviewTable(std::cout, result.overview);
    // The status FinishOutput gives is the command's exit status.
    return FinishOutput();
}

// The message given instead of a result when memory runs out, naming the log being read.
std::string COverviewCommand::OutOfMemoryText() const {
    return "cannot load visitor log '" + m_visitorLog + "': not enough memory";
}
