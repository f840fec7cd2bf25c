#pragma once

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "analyze/VisitorClasses.h"
#include "xml/XmlCursor.h"

// One visitor of a visitor log, every value exactly as its attribute text stands in the file.
struct VisitorRow {
    std::string host;
    std::string visits;
    std::string pages;
    std::string bytes;
    std::string firstVisit; // date of the first visit, "" when there is none
};

struct VisitorLogSummary {
    enum class Outcome {
        Loaded,     // totals and rows read
        LoadFailed, // the file could not be read or parsed
        NoDataroot, // well-formed, but no top-level dataroot element
    };
    Outcome outcome = Outcome::LoadFailed;
    std::string error; // why it was not Loaded, without the path
    std::string totalVisitors;
    std::string totalPages;
    std::string totalKB;
    std::vector<VisitorRow> rows; // in file order
    // One for each row, when the visitors' classes were asked for; else empty.
    std::vector<VisitorClasses> classes;
};

// Column headings of the visitor list, in column order.
inline constexpr const char* kVisitorColumnHeadings[] = {"IP address", "Visits", "Page Views",
                                                         "Bytes transfered", "First Visit"};
inline constexpr std::size_t kVisitorColumnCount = std::size(kVisitorColumnHeadings);

// The texts of row under kVisitorColumnHeadings, column by column, so that every view of the
// list puts each value under the same heading.
inline std::array<std::string_view, kVisitorColumnCount> VisitorCells(const VisitorRow& row) {
    return {row.host, row.visits, row.pages, row.bytes, row.firstVisit};
}

// Load the visitor log at path into cursor and read its totals and one row per visitor element.
// With a classifier, also the classes of each visitor, for which the file is loaded deeper.
VisitorLogSummary AnalyzeVisitorLog(CXmlCursor& cursor, const std::string& path,
                                    CVisitorClassifier* classifier = nullptr);
