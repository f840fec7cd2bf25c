#include "cli/VisitsCommand.h"

#include <array>
#include <iostream>
#include <optional>
#include <vector>

#include <CLI/CLI.hpp>

#include "analyze/HostVisits.h"
#include "cli/CliMessages.h"
#include "cli/OutputFormats.h"
#include "cli/RawCsvOption.h"
#include "cli/TerminalText.h"

namespace {

void PrintTable(std::ostream& out, const std::vector<VisitRow>& visits) {
    std::vector<std::array<std::string, kVisitColumnCount>> rows;
    rows.reserve(visits.size());
    for (const VisitRow& row : visits)
        rows.push_back(ToTerminalCells(VisitCells(row)));
    std::array<bool, kVisitColumnCount> alignRight{};
    alignRight[kVisitStatusColumn] = true;
    PrintAlignedTable(out, kVisitColumnHeadings, rows, alignRight);
}

void PrintCsv(std::ostream& out, const std::vector<VisitRow>& visits, CsvCellForm form) {
    PrintCsvRecord(out, kVisitColumnHeadings);
    for (const VisitRow& row : visits)
        PrintCsvRecord(out, VisitCells(row), form);
}

// The keys are the visitor log's own names for the values.
void PrintJson(std::ostream& out, std::string_view host, const std::vector<VisitRow>& visits) {
    static constexpr std::array<const char*, kVisitColumnCount> kKeys = {
        "date", "cmd", "request", "httpver", "httpcode", "referrer", "agent"};
    out << "{\"host\":";
    PrintJsonString(out, host);
    out << ",\"visits\":";
    PrintJsonArray(out, kKeys, visits, VisitCells);
    out << "}\n";
}

} // namespace

CVisitsCommand::CVisitsCommand(CLI::App& app) {
    CLI::App& command =
        AddTo(app, "visits",
              "Print every visit of HOST in VISITOR_LOG: date and first request, in file order");
    command.add_option("--format", m_format, "Output: table, csv or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    AddRawCsvOption(command, m_raw, m_format);
    command.add_option("VISITOR_LOG", m_visitorLog, "Visitor log to read")->required();
    command.add_option("HOST", m_host, "Host whose visits to print, as analyze shows it")
        ->required();
}

int CVisitsCommand::Run() {
    CXmlCursor cursor;
    std::string_view host = m_host;
    HostVisits visits = ReadHostVisits(cursor, m_visitorLog, host);
    // HOST copied from analyze's table; the file is read again only when the host as given is
    // not in it.
    const std::optional<std::string> unescapedHost = FromTerminalText(host);
    if (visits.outcome == HostVisits::Outcome::HostMissing && unescapedHost) {
        HostVisits unescapedVisits = ReadHostVisits(cursor, m_visitorLog, *unescapedHost);
        if (unescapedVisits.outcome != HostVisits::Outcome::HostMissing) {
            visits = std::move(unescapedVisits);
            host = *unescapedHost;
        }
    }
    if (visits.outcome != HostVisits::Outcome::Loaded)
        return Fail(HostVisitsFailureSentence(visits, m_visitorLog, host));
    if (m_format == "csv")
        PrintCsv(std::cout, visits.rows, CsvCellFormFor(m_raw));
    else if (m_format == "json")
        PrintJson(std::cout, host, visits.rows);
    else
        PrintTable(std::cout, visits.rows);
    return FinishOutput();
}

std::string CVisitsCommand::OutOfMemoryText() const {
    return "cannot load visitor log '" + m_visitorLog + "': not enough memory";
}
