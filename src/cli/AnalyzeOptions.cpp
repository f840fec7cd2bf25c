/*
 * Declares the analyze command's options and turns a parsed request into the order of rows to
 * print. Validators check --sort and --top as they are parsed, so RowsToPrint can parse the sort
 * text again and rely on it. Rows then pass through sorting, the host filter, the robot choice and
 * the top cut, in that order.
 */
#include "cli/AnalyzeOptions.h"

#include <array>
#include <charconv>
#include <utility>

#include "analyze/HostFilter.h"
#include "cli/RawCsvOption.h"

namespace {

// The names --sort accepts; first stands for the first-visit column.
constexpr std::array<std::pair<std::string_view, VisitorColumn>, 5> kColumnNames{{
    {"host", VisitorColumn::Host},
    {"visits", VisitorColumn::Visits},
    {"pages", VisitorColumn::Pages},
    {"bytes", VisitorColumn::Bytes},
    {"first", VisitorColumn::FirstVisit},
}};

// An exact, case-sensitive match; an unknown name gives nullopt.
std::optional<VisitorColumn> ColumnNamed(std::string_view name) {
    for (const auto& [columnName, column] : kColumnNames)
        if (columnName == name)
            return column;
    return std::nullopt;
}

// Whether --robots keeps a visitor. A mixed one is both: people and robots share its address.
bool RobotsKeep(std::string_view robots, RobotVerdict verdict) {
    // exclude drops only Yes and only drops only No, so both keep Mixed; include or any other text
    // keeps every visitor.
    if (robots == "exclude")
        return verdict != RobotVerdict::Yes;
    if (robots == "only")
        return verdict != RobotVerdict::No;
    return true;
}

} // namespace

std::optional<SortRequest> ParseSortRequest(std::string_view text) {
    // Without a colon, substr(0, npos) is the whole text. For example "visits" gives Visits in its
    // default direction, "host:desc" gives Host descending, and "host:" or "host:up" gives
    // nullopt.
    const std::size_t colon = text.find(':');
    const std::optional<VisitorColumn> column = ColumnNamed(text.substr(0, colon));
    if (!column)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return SortRequest{*column, DefaultSortDirection(*column)};
    const std::string_view direction = text.substr(colon + 1);
    if (direction == "asc")
        return SortRequest{*column, SortDirection::Ascending};
    if (direction == "desc")
        return SortRequest{*column, SortDirection::Descending};
    return std::nullopt;
}

void AddAnalyzeOptions(CLI::App& command, AnalyzeRequest& request) {
    command.add_option("--format", request.format, "Output: table, csv (visitor rows) or json")
        ->check(CLI::IsMember({"table", "csv", "json"}))
        ->capture_default_str();
    command
        .add_option("--sort", request.sort,
                    "Sort the rows by host, visits, pages, bytes or first (the first visit's "
                    "date); visits, pages and bytes largest first, host and first from the "
                    "start, unless :asc or :desc follows")
        ->type_name("COLUMN[:asc|desc]")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                // The validator accepts on an empty string, and any other string becomes the error
                // text.
                if (ParseSortRequest(value))
                    return {};
                return "'" + value +
                       "' is not one of host, visits, pages, bytes, first, with or without "
                       ":asc or :desc";
            },
            ""));
    command.add_option("--top", request.top, "Print only the first N rows, after --sort")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                std::size_t count = 0;
                const char* end = value.data() + value.size();
                // from_chars reads no sign or leading space, so "-3", "+3" and " 3" fail; stop ==
                // end rejects trailing text as in "3x", count > 0 rejects 0, and a number too
                // large for size_t sets result_out_of_range.
                const auto [stop, error] = std::from_chars(value.data(), end, count);
                if (!value.empty() && error == std::errc() && stop == end && count > 0)
                    return {};
                return "'" + value + "' is not a positive whole number";
            },
            ""));
    command
        .add_option("--filter", request.filter,
                    "Print only the visitors whose host contains TEXT, ignoring the case of "
                    "A-Z")
        ->type_name("TEXT");
    command
        .add_option("--robots", request.robots,
                    "Include every visitor; exclude those all of whose visits a robot made; or "
                    "only those with a robot's visit. After --filter, before --top")
        ->check(CLI::IsMember({"include", "exclude", "only"}))
        ->capture_default_str();
    AddClassesOptions(command, request.classes,
                      "Add the columns robot (yes, no or mixed), browser, system (the most "
                      "frequent of the visitor's visits) and, with a country database, country");
    AddRawCsvOption(command, request.raw, request.format);
    command.add_option("VISITOR_LOG", request.visitorLog, "Visitor log to read")->required();
}

RowOrder RowsToPrint(const AnalyzeRequest& request, const CVisitorRows& rows,
                     std::span<const VisitorClasses> classes) {
    // An empty sort text parses to nullopt and keeps file order.
    const std::optional<SortRequest> sort = ParseSortRequest(request.sort);
    RowOrder order =
        sort ? SortedRowOrder(rows, sort->column, sort->direction) : FileOrder(rows.size());
    if (!request.filter.empty())
        order = CHostIndex(rows).RowsContaining(order, request.filter);
    // classes is indexed by file row and must hold an entry for every row whenever robots is not
    // include.
    if (request.robots != "include")
        std::erase_if(order, [&](std::size_t row) {
            return !RobotsKeep(request.robots, classes[row].robot);
        });
    // A top of 0 means no cut. For example a top of 10 keeps all 4 rows of 4, and the first 10 of
    // 25 after sort, filter and robots.
    if (request.top > 0 && order.size() > request.top)
        order.resize(request.top);
    return order;
}
