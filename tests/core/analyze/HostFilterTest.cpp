/*
 * Checks that CHostIndex keeps, out of a given display order, the rows whose host contains a text.
 * ASCII letters match without regard to case and other bytes match exactly. The index is built
 * once from the host column and then asked with the shown order, so the rows it returns follow
 * that order, not file order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyze/HostFilter.h"

namespace {

// Only the host matters to the filter; the other columns are filled with fixed values.
std::vector<VisitorRow> HostRows(const std::vector<std::string>& hosts) {
    std::vector<VisitorRow> rows;
    for (const std::string& host : hosts)
        rows.push_back(VisitorRow{host, "1", "1", "1", ""});
    return rows;
}

struct FilterCase {
    const char* name;
    std::string text;
    RowOrder kept; // of the rows below, in the order given to the filter
};

// Row numbers in the expectations are indexes into this list; the empty host and the non-ASCII one
// test the edges of matching.
const std::vector<std::string> kHosts{"10.0.0.1", "crawl-66-249.GoogleBot.com", "2001:DB8::1",
                                      "", "10.0.0.10", "Müller.example", "a.b"};
// The order the rows are shown in before the filter: not file order.
const RowOrder kShown{4, 0, 1, 2, 3, 5, 6};

const FilterCase kFilterCases[] = {
    {"empty text keeps every row in the shown order", "", {4, 0, 1, 2, 3, 5, 6}},
    {"part of an address, in the shown order", "10.0.0.1", {4, 0}},
    {"upper case finds lower case", "GOOGLEBOT", {1}},
    {"lower case finds upper case", "db8::", {2}},
    {"the whole host", "a.b", {6}},
    {"nothing matches", "10.0.0.2", {}},
    {"longer than every host", "crawl-66-249.googlebot.com.", {}},
    {"no match across the end of one host and the start of the next", "plea.b", {}},
    {"non-ASCII letters match only themselves", "ü", {5}},
    {"non-ASCII letters are not folded", "MÜ", {}},
};

} // namespace

TEST(HostFilter, KeepsTheHostsThatContainTheText) {
    const CHostIndex index(HostRows(kHosts));
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index.RowsContaining(kShown, c.text), c.kept);
    }
}
