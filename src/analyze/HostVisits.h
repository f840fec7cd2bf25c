#pragma once

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlCursor.h"

// One visit of a visitor: its date and its first request, every value exactly as its text
// stands in the file.
struct VisitRow {
    std::string date;
    std::string method; // cmd
    std::string request;
    std::string httpVersion; // httpver
    std::string status;      // httpcode
    std::string referrer;
    std::string agent;
};

// What a visitor log holds of one host.
struct HostVisits {
    enum class Outcome {
        Loaded,      // the host's visits read (there may be none)
        LoadFailed,  // the file could not be read or parsed
        NoDataroot,  // well-formed, but no top-level dataroot element
        HostMissing, // no visitor element has that host
    };
    Outcome outcome = Outcome::LoadFailed;
    std::string error; // why the file could not be loaded, without the path
    std::vector<VisitRow> rows;
};

// Column headings of a visits table, in column order.
inline constexpr const char* kVisitColumnHeadings[] = {
    "Date", "Method", "Request", "HTTP Version", "Status", "Referrer", "Agent"};
inline constexpr std::size_t kVisitColumnCount = std::size(kVisitColumnHeadings);
inline constexpr std::size_t kVisitDateColumn = 0;
inline constexpr std::size_t kVisitStatusColumn = 4;
inline constexpr std::size_t kVisitAgentColumn = 6;

inline std::array<std::string_view, kVisitColumnCount> VisitCells(const VisitRow& row) {
    return {row.date,   row.method,   row.request, row.httpVersion,
            row.status, row.referrer, row.agent};
}

// Every visit element of the visitor elements whose host is host, in file order: a file edited
// by hand may list a host twice, or a visitor with several visits elements, and each of them
// is shown. Only that host's elements are loaded in full, the rest of the file only in outline,
// so that a visitor log of any size takes little memory. cursor is left empty.
HostVisits ReadHostVisits(CXmlCursor& cursor, const std::string& path, std::string_view host);

// The sentence that tells why visits could not be shown; for an outcome other than Loaded.
std::string HostVisitsFailureSentence(const HostVisits& visits, const std::string& path,
                                      std::string_view host);
