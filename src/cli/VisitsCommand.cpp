/*
 * Implements the visits command: Run reads one host's visits from the visitor log, tries again
 * with the host unescaped when it was typed as analyze's table shows it, classifies each visit's
 * agent and looks up the host's country under --classes, and prints the rows as a table, CSV or
 * JSON. All three printers go through WithVisitColumns, which hands them headings, keys and a cell
 * function for the plain or class-extended columns, so each printer serves any column count. The
 * table gets terminal-escaped cells with country code and name; CSV and JSON get the country code
 * alone.
 */
#include "cli/VisitsCommand.h"

#include <array>
#include <iostream>
#include <optional>
#include <vector>

#include <CLI/CLI.hpp>

#include "analyze/HostVisits.h"
#include "analyze/VisitorClasses.h"
#include "cli/ClassColumns.h"
#include "cli/CliMessages.h"
#include "cli/OutputFormats.h"
#include "cli/RawCsvOption.h"
#include "cli/TerminalText.h"

namespace {

// The keys are the visitor log's own names for the values.
constexpr std::array<const char*, kVisitColumnCount> kVisitKeys = {
    "date", "cmd", "request", "httpver", "httpcode", "referrer", "agent"};

// What --classes adds to one visit: the kind of its maker and what its agent is.
struct VisitClasses {
    VisitKind kind;
    std::string_view browser;
    std::string_view system;
};

// Everything printed of the visits of one host.
struct HostVisitsShown {
    std::string_view host;
    // A reference to the rows owned by Run's HostVisits, so a HostVisitsShown must not outlive
    // them.
    const std::vector<VisitRow>& visits;
    ClassColumnSet classes = ClassColumnSet::None;
    // CellsWithClasses reads visitClasses[visit], so this must hold one entry per visit, in the
    // same order, whenever classes is not None.
    std::vector<VisitClasses> visitClasses; // one for each visit, with --classes
    // Null when no country database is open or the host is not found in it.
    const Country* country = nullptr;
};

// Count is the number of class columns; the cells are the visit cells followed by Count class
// cells.
template <std::size_t Count>
std::array<std::string, kVisitColumnCount + Count>
CellsWithClasses(const HostVisitsShown& shown, std::size_t visit, CountryForm form) {
    const VisitClasses& classes = shown.visitClasses[visit];
    return Joined<Count, std::string>(VisitCells(shown.visits[visit]),
                                      ClassCells<Count>(VisitKindName(classes.kind),
                                                        classes.browser, classes.system,
                                                        shown.country, form));
}

// Calls print with the cells of each visit, its headings and its keys.
template <typename Print> void WithVisitColumns(const HostVisitsShown& shown, Print print) {
    // Without --classes the visit columns are used alone and the cell function ignores the country
    // form.
    if (shown.classes == ClassColumnSet::None) {
        print(std::to_array(kVisitColumnHeadings), kVisitKeys,
              [&](std::size_t visit, CountryForm) { return VisitCells(shown.visits[visit]); });
        return;
    }
    WithClassColumnCount(shown.classes, [&](auto count) {
        // The column count arrives as a type's value, so it is a compile-time constant that can
        // size the joined arrays.
        constexpr std::size_t kCount = decltype(count)::value;
        print(Joined<kCount, const char*>(std::to_array(kVisitColumnHeadings), kClassHeadings),
              Joined<kCount, const char*>(kVisitKeys, kClassKeys),
              [&](std::size_t visit, CountryForm form) {
                  return CellsWithClasses<kCount>(shown, visit, form);
              });
    });
}

// PrintJson needs a sequence of items; these are simply the visit indexes, three visits giving 0,
// 1, 2.
std::vector<std::size_t> VisitPositions(const HostVisitsShown& shown) {
    std::vector<std::size_t> positions(shown.visits.size());
    for (std::size_t visit = 0; visit < positions.size(); ++visit)
        positions[visit] = visit;
    return positions;
}

void PrintTable(std::ostream& out, const HostVisitsShown& shown) {
    WithVisitColumns(shown, [&](const auto& headings, const auto&, const auto& cellsOf) {
        // The width of each row is read from the headings' array type, so rows and headings always
        // have the same number of columns.
        constexpr std::size_t kColumns = std::tuple_size_v<std::decay_t<decltype(headings)>>;
        std::vector<std::array<std::string, kColumns>> rows;
        rows.reserve(shown.visits.size());
        for (std::size_t visit = 0; visit < shown.visits.size(); ++visit)
            rows.push_back(ToTerminalCells(cellsOf(visit, CountryForm::CodeAndName)));
        std::array<bool, kColumns> alignRight{};
        // The visit columns come first in the joined arrays, so the status column keeps its index
        // when class columns are added.
        alignRight[kVisitStatusColumn] = true;
        PrintAlignedTable(out, headings, rows, alignRight);
    });
}

void PrintCsv(std::ostream& out, const HostVisitsShown& shown, CsvCellForm form) {
    WithVisitColumns(shown, [&](const auto& headings, const auto&, const auto& cellsOf) {
        PrintCsvRecord(out, headings);
        for (std::size_t visit = 0; visit < shown.visits.size(); ++visit)
            PrintCsvRecord(out, cellsOf(visit, CountryForm::Code), form);
    });
}

void PrintJson(std::ostream& out, const HostVisitsShown& shown) {
    out << "{\"host\":";
    PrintJsonString(out, shown.host);
    out << ",\"visits\":";
    WithVisitColumns(shown, [&](const auto&, const auto& keys, const auto& cellsOf) {
        // Each position becomes one JSON object whose members are named by keys.
        PrintJsonArray(out, keys, VisitPositions(shown),
                       [&](std::size_t visit) { return cellsOf(visit, CountryForm::Code); });
    });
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
    AddClassesOptions(command, m_classes,
                      "Add the columns robot (robot, person or unidentified: who made the "
                      "visit), browser, system and, with a country database, country");
    AddRawCsvOption(command, m_raw, m_format);
    command.add_option("VISITOR_LOG", m_visitorLog, "Visitor log to read")->required();
    command.add_option("HOST", m_host, "Host whose visits to print, as analyze shows it")
        ->required();
}

int CVisitsCommand::Run() {
    CXmlCursor cursor;
    // host may later be switched to view unescapedHost, which lives until Run returns, so the view
    // held by shown stays valid through printing.
    std::string_view host = m_host;
    HostVisits visits = ReadHostVisits(cursor, m_visitorLog, host);
    // HOST copied from analyze's table; the file is read again only when the host as given is
    // not in it.
    const std::optional<std::string> unescapedHost = FromTerminalText(host);
    // The host exactly as given is tried first; the log is read a second time only when it is
    // missing and FromTerminalText found an escape, for example "a\x09b" retried with a real tab.
    if (visits.outcome == HostVisits::Outcome::HostMissing && unescapedHost) {
        HostVisits unescapedVisits = ReadHostVisits(cursor, m_visitorLog, *unescapedHost);
        // When the unescaped host is missing too, the first result and host stay, so the failure
        // sentence names the host as it was typed.
        if (unescapedVisits.outcome != HostVisits::Outcome::HostMissing) {
            visits = std::move(unescapedVisits);
            host = *unescapedHost;
        }
    }
    // Every other outcome, HostMissing included, ends the command with the sentence built from
    // that outcome.
    if (visits.outcome != HostVisits::Outcome::Loaded)
        return Fail(HostVisitsFailureSentence(visits, m_visitorLog, host));

    HostVisitsShown shown{host, visits.rows, ClassColumnSet::None, {}, nullptr};
    std::optional<CWarnedAgentClassifier> agents;
    CountryDatabase countries;
    std::optional<Country> country;
    // Every visit's agent is classified, but the country is looked up once, since all visits share
    // the host.
    if (m_classes.classes) {
        agents.emplace();
        countries = OpenWarnedCountryDatabase(m_classes);
        country = countries.Find(host);
        shown.country = country ? &*country : nullptr;
        // The country column is added whenever the database is open, even when the host is not in
        // it; shown.country is then null.
        shown.classes =
            countries.IsOpen() ? ClassColumnSet::WithCountry : ClassColumnSet::WithoutCountry;
        for (const VisitRow& visit : visits.rows) {
            const AgentClasses& classes = agents->Classify(visit.agent);
            shown.visitClasses.push_back({KindOfVisit(visit.agent, classes, visit.request),
                                          classes.browser.family, classes.os.family});
        }
    }
    // Any format other than csv or json prints the table; the option's check admits only these
    // three.
    if (m_format == "csv")
        PrintCsv(std::cout, shown, CsvCellFormFor(m_raw));
    else if (m_format == "json")
        PrintJson(std::cout, shown);
    else
        PrintTable(std::cout, shown);
    return FinishOutput();
}

std::string CVisitsCommand::OutOfMemoryText() const {
    return "cannot load visitor log '" + m_visitorLog + "': not enough memory";
}
