#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyze/VisitorSort.h"

namespace {

// Rows whose cells in column are cells, in file order; the other cells hold a text that would
// sort them otherwise, so that a sort by the wrong column shows.
std::vector<VisitorRow> RowsWith(VisitorColumn column, const std::vector<std::string>& cells) {
    std::vector<VisitorRow> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string decoy = std::to_string(cells.size() - i);
        VisitorRow row{decoy, decoy, decoy, decoy, decoy};
        const std::array<std::string*, kVisitorColumnCount> fields{
            &row.host, &row.visits, &row.pages, &row.bytes, &row.firstVisit};
        *fields[static_cast<std::size_t>(column)] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

struct SortCase {
    const char* name;
    VisitorColumn column;
    std::vector<std::string> cells; // in file order
    RowOrder ascending;             // positions in file order, smallest first
    RowOrder descending;
};

const SortCase kSortCases[] = {
    {"numbers of different lengths", VisitorColumn::Visits,
     {"10", "9", "100", "1"}, {3, 1, 0, 2}, {2, 0, 1, 3}},
    {"64-bit values", VisitorColumn::Bytes,
     {"9223372036854775807", "4294967296", "9223372036854775806", "2147483648"},
     {3, 1, 2, 0}, {0, 2, 1, 3}},
    {"a negative number before zero", VisitorColumn::Pages,
     {"0", "-5", "3"}, {1, 0, 2}, {2, 0, 1}},
    {"equal numbers keep file order", VisitorColumn::Pages,
     {"2", "1", "2", "1"}, {1, 3, 0, 2}, {0, 2, 1, 3}},
    {"leading zeros are the same number", VisitorColumn::Visits,
     {"7", "007", "07"}, {0, 1, 2}, {0, 1, 2}},
    {"cells that are no number before every number, as text", VisitorColumn::Bytes,
     {"5", "99999999999999999999", "", "abc", " 1", "+1"},
     {2, 4, 5, 1, 3, 0}, {0, 3, 1, 5, 4, 2}},
    {"empty cells keep file order", VisitorColumn::Visits,
     {"", "1", ""}, {0, 2, 1}, {1, 0, 2}},
    {"dates in different zones", VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700",  // 20:55:36 UTC
      "10/Oct/2000:22:00:00 +0200",  // 20:00:00 UTC
      "11/Oct/2000:00:30:00 +0500"}, // 10 Oct 19:30:00 UTC
     {2, 1, 0}, {0, 1, 2}},
    {"one instant in two zones keeps file order", VisitorColumn::FirstVisit,
     {"10/Oct/2000:22:00:00 +0200", "01/Jan/1999:00:00:00 +0000", "10/Oct/2000:13:00:00 -0700"},
     {1, 0, 2}, {0, 2, 1}},
    {"dates by time, not by text", VisitorColumn::FirstVisit,
     {"02/Jan/2001:00:00:00 +0000", "15/Dec/2000:00:00:00 +0000", "01/Feb/2000:00:00:00 +0000"},
     {2, 1, 0}, {0, 1, 2}},
    {"empty and unreadable dates before every date", VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700", "", "yesterday", "32/Oct/2000:00:00:00 +0000"},
     {1, 3, 2, 0}, {0, 2, 3, 1}},
    // The year as written counts, not the year of the instant in UTC.
    {"dates written outside the years 1-9999 before every date", VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700", "10/Oct/0:10:00:00 +0000", "10/Oct/-1:10:00:00 +0000",
      "10/Oct/99999:10:00:00 +0000", "01/Jan/0001:00:00:00 +0100", "31/Dec/9999:23:59:59 -0100",
      "01/Jan/10000:00:00:00 +0100"},
     {6, 2, 1, 3, 4, 0, 5}, {5, 0, 4, 3, 1, 2, 6}},
    {"zones that are no offset before every date", VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700", "10/Oct/2000:13:55:36 +9999", "10/Oct/2000:13:55:36 +1a30",
      "10/Oct/2000:13:55:36 +0060", "10/Oct/2000:13:55:36 +2400"},
     {3, 2, 4, 1, 0}, {0, 1, 4, 2, 3}},
    {"hosts as text", VisitorColumn::Host,
     {"b", "a", "B", "10.0.0.9", "10.0.0.10", "::1"},
     {4, 3, 5, 2, 1, 0}, {0, 1, 2, 5, 3, 4}},
    {"equal hosts keep file order", VisitorColumn::Host,
     {"x", "a", "x", "a"}, {1, 3, 0, 2}, {0, 2, 1, 3}},
};

} // namespace

TEST(VisitorSort, SortsEachColumnByItsKind) {
    for (const SortCase& c : kSortCases) {
        SCOPED_TRACE(c.name);
        const std::vector<VisitorRow> rows = RowsWith(c.column, c.cells);
        EXPECT_EQ(SortedRowOrder(rows, c.column, SortDirection::Ascending), c.ascending);
        EXPECT_EQ(SortedRowOrder(rows, c.column, SortDirection::Descending), c.descending);
    }
}

TEST(VisitorSort, NoRowsGiveAnEmptyOrder) {
    EXPECT_TRUE(SortedRowOrder({}, VisitorColumn::FirstVisit, SortDirection::Descending).empty());
    EXPECT_TRUE(FileOrder(0).empty());
}
