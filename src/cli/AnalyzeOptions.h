#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "analyze/VisitorSort.h"
#include "cli/ClassOptions.h"

// What analyze was asked for on the command line.
struct AnalyzeRequest {
    std::string visitorLog;
    std::string format = "table";
    std::string sort;               // "COLUMN[:asc|desc]" as given; empty for file order
    std::size_t top = 0;            // 0 for every row
    std::string filter;             // kept hosts contain it; empty keeps all
    bool raw = false;               // CSV cells exactly, also those a spreadsheet would run
    std::string robots = "include"; // or "exclude" or "only"
    ClassesRequest classes;

    // Whether the visitors' classes must be read: to show them or to pick rows by them.
    bool NeedsClasses() const { return classes.classes || robots != "include"; }
};

struct SortRequest {
    VisitorColumn column;
    SortDirection direction;
};

// "bytes" or "bytes:asc"; a column named without a direction takes DefaultSortDirection.
// Nothing when text names no column or no direction.
std::optional<SortRequest> ParseSortRequest(std::string_view text);

// Adds the options and the argument of analyze to command, bound to request; a value that
// cannot be used is a usage error of the parse.
void AddAnalyzeOptions(CLI::App& command, AnalyzeRequest& request);

// The positions of the rows to print: sorted as asked, then the hosts that contain the filter
// text, then those --robots keeps (by classes, one for each row), then the first --top of them.
RowOrder RowsToPrint(const AnalyzeRequest& request, const CVisitorRows& rows,
                     std::span<const VisitorClasses> classes);
