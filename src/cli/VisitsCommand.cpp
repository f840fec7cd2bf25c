#include "cli/VisitsCommand.h"

#include <array>
#include <vector>

#include "analyze/HostVisits.h"
#include "cli/OutputFormats.h"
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

std::optional<std::string> PrintHostVisits(std::ostream& out, const std::string& visitorLog,
                                           std::string_view host, std::string_view format,
                                           CsvCellForm csvForm) {
    CXmlCursor cursor;
    HostVisits visits = ReadHostVisits(cursor, visitorLog, host);
    // HOST copied from analyze's table; the file is read again only when the host as given is
    // not in it.
    const std::optional<std::string> unescapedHost = FromTerminalText(host);
    if (visits.outcome == HostVisits::Outcome::HostMissing && unescapedHost) {
        HostVisits unescapedVisits = ReadHostVisits(cursor, visitorLog, *unescapedHost);
        if (unescapedVisits.outcome != HostVisits::Outcome::HostMissing) {
            visits = std::move(unescapedVisits);
            host = *unescapedHost;
        }
    }
    if (visits.outcome != HostVisits::Outcome::Loaded)
        return HostVisitsFailureSentence(visits, visitorLog, host);
    if (format == "csv")
        PrintCsv(out, visits.rows, csvForm);
    else if (format == "json")
        PrintJson(out, host, visits.rows);
    else
        PrintTable(out, visits.rows);
    return std::nullopt;
}
