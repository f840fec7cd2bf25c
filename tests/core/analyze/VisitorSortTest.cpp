/*
 * Checks the order in which visitor rows and bare cells are sorted by one column, both in
 * ascending and descending direction. Hand-written cases give the exact order expected for
 * numbers, dates and hosts. Generated cells are compared against a reference order: a
 * std::stable_sort over keys worked out the plain way, with a number or date as the value or else
 * the text. Each generator seeds its own xorshift generator, so every run sees the same cells. In
 * every case, equal cells keep their file order in both directions, and a limit only cuts the
 * front of the full order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyze/VisitDate.h"
#include "analyze/VisitorSort.h"

namespace {

// Rows whose cells in column are cells, in file order; the other cells hold a text that would
// sort them otherwise, so that a sort by the wrong column shows.
std::vector<VisitorRow> RowsWith(VisitorColumn column, const std::vector<std::string>& cells) {
    // Each row's other cells hold the decoy cells.size() - i, which falls along file order. For
    // three cells the decoys are "3", "2", "1", so a sort by the wrong column gives a reversed
    // order instead of the expected one.
    std::vector<VisitorRow> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string decoy = std::to_string(cells.size() - i);
        VisitorRow row{decoy, decoy, decoy, decoy, decoy};
        // Indexing by the column's underlying value needs VisitorColumn's enumerators to run in
        // this same order: host, visits, pages, bytes, first visit.
        const std::array<std::string*, kVisitorColumnCount> fields{
            &row.host, &row.visits, &row.pages, &row.bytes, &row.firstVisit};
        *fields[static_cast<std::size_t>(column)] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// ascending and descending are separate because ties keep file order in both directions. For cells
// "2", "1", "2", "1", ascending is {1, 3, 0, 2} and descending is {0, 2, 1, 3}, not the reverse of
// ascending.
struct SortCase {
    const char* name;
    VisitorColumn column;
    std::vector<std::string> cells; // in file order
    RowOrder ascending;             // positions in file order, smallest first
    RowOrder descending;
};

// Cells that are no number come before every number and are ordered among themselves as bytes. In
// the mixed Bytes case this puts "", " 1", "+1", "99999999999999999999" and "abc" at the front
// (space < '+' < '9' < 'a'), then 5, giving {2, 4, 5, 1, 3, 0}.
const SortCase kSortCases[] = {
    {"numbers of different lengths",
     VisitorColumn::Visits,
     {"10", "9", "100", "1"},
     {3, 1, 0, 2},
     {2, 0, 1, 3}},
    {"64-bit values",
     VisitorColumn::Bytes,
     {"9223372036854775807", "4294967296", "9223372036854775806", "2147483648"},
     {3, 1, 2, 0},
     {0, 2, 1, 3}},
    {"a negative number before zero", VisitorColumn::Pages, {"0", "-5", "3"}, {1, 0, 2}, {2, 0, 1}},
    {"equal numbers keep file order",
     VisitorColumn::Pages,
     {"2", "1", "2", "1"},
     {1, 3, 0, 2},
     {0, 2, 1, 3}},
    {"leading zeros are the same number",
     VisitorColumn::Visits,
     {"7", "007", "07"},
     {0, 1, 2},
     {0, 1, 2}},
    {"cells that are no number before every number, as text",
     VisitorColumn::Bytes,
     {"5", "99999999999999999999", "", "abc", " 1", "+1"},
     {2, 4, 5, 1, 3, 0},
     {0, 3, 1, 5, 4, 2}},
    {"empty cells keep file order", VisitorColumn::Visits, {"", "1", ""}, {0, 2, 1}, {1, 0, 2}},
    {"dates in different zones",
     VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700",  // 20:55:36 UTC
      "10/Oct/2000:22:00:00 +0200",  // 20:00:00 UTC
      "11/Oct/2000:00:30:00 +0500"}, // 10 Oct 19:30:00 UTC
     {2, 1, 0},
     {0, 1, 2}},
    {"one instant in two zones keeps file order",
     VisitorColumn::FirstVisit,
     {"10/Oct/2000:22:00:00 +0200", "01/Jan/1999:00:00:00 +0000", "10/Oct/2000:13:00:00 -0700"},
     {1, 0, 2},
     {0, 2, 1}},
    {"dates by time, not by text",
     VisitorColumn::FirstVisit,
     {"02/Jan/2001:00:00:00 +0000", "15/Dec/2000:00:00:00 +0000", "01/Feb/2000:00:00:00 +0000"},
     {2, 1, 0},
     {0, 1, 2}},
    {"empty and unreadable dates before every date",
     VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700", "", "yesterday", "32/Oct/2000:00:00:00 +0000"},
     {1, 3, 2, 0},
     {0, 2, 3, 1}},
    // The year as written counts, not the year of the instant in UTC.
    {"dates written outside the years 1-9999 before every date",
     VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700", "10/Oct/0:10:00:00 +0000", "10/Oct/-1:10:00:00 +0000",
      "10/Oct/99999:10:00:00 +0000", "01/Jan/0001:00:00:00 +0100", "31/Dec/9999:23:59:59 -0100",
      "01/Jan/10000:00:00:00 +0100"},
     {6, 2, 1, 3, 4, 0, 5},
     {5, 0, 4, 3, 1, 2, 6}},
    {"zones that are no offset before every date",
     VisitorColumn::FirstVisit,
     {"10/Oct/2000:13:55:36 -0700", "10/Oct/2000:13:55:36 +9999", "10/Oct/2000:13:55:36 +1a30",
      "10/Oct/2000:13:55:36 +0060", "10/Oct/2000:13:55:36 +2400"},
     {3, 2, 4, 1, 0},
     {0, 1, 4, 2, 3}},
    {"hosts as text",
     VisitorColumn::Host,
     {"b", "a", "B", "10.0.0.9", "10.0.0.10", "::1"},
     {4, 3, 5, 2, 1, 0},
     {0, 1, 2, 5, 3, 4}},
    {"equal hosts keep file order",
     VisitorColumn::Host,
     {"x", "a", "x", "a"},
     {1, 3, 0, 2},
     {0, 2, 1, 3}},
    {"the smallest and largest 64-bit numbers",
     VisitorColumn::Bytes,
     {"0", "-9223372036854775808", "9223372036854775807", "-1", "1"},
     {1, 3, 0, 4, 2},
     {2, 4, 0, 3, 1}},
    {"a number just below 64 bits is no number",
     VisitorColumn::Bytes,
     {"5", "-9223372036854775809", "-9223372036854775808"},
     {1, 2, 0},
     {0, 2, 1}},
    {"hosts alike in their first 16 bytes",
     VisitorColumn::Host,
     {"crawl-66-249-66-9.example", "crawl-66-249-66-10.example", "crawl-66-249-66-1"},
     {2, 1, 0},
     {0, 1, 2}},
    {"hosts that begin with one another",
     VisitorColumn::Host,
     {"abc", "ab", "", "abcd", "ab"},
     {2, 1, 4, 0, 3},
     {3, 0, 1, 4, 2}},
    {"a zero byte after the end of a host",
     VisitorColumn::Host,
     {std::string("ab\0", 3), "ab", std::string("ab\0\0", 4)},
     {1, 0, 2},
     {2, 0, 1}},
    {"bytes above 127 after the others",
     VisitorColumn::Host,
     {"\xc3\xa9", "z", "\x7f"},
     {1, 2, 0},
     {0, 2, 1}},
};

// Cells of one kind, with many equal ones, in no order: enough for the sort to count them out
// over several bytes.
struct GeneratedCells {
    // make builds count cells. Because each make function seeds a fresh CNumbers, a given count
    // gives the same cells on every call.
    const char* name;
    CellKind kind;
    VisitorColumn column; // that sorts its cells as kind
    std::vector<std::string> (*make)(std::size_t count);
};

// The same numbers on every run.
class CNumbers {
public:
    // One xorshift step: three shift-and-xor mixes of the state, whose new value is also the
    // result.
    std::uint64_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // from must not be empty, since the remainder is taken by its size.
    template <typename T> const T& Pick(const std::vector<T>& from) {
        return from[Next() % from.size()];
    }

private:
    std::uint64_t m_state = 88172645463325252ULL;
};

// About a fifth of the cells come from odd. Not all of them are non-numbers: "-0", "007" and the
// two 64-bit limits parse as numbers. The rest are small counts, full-range values and values near
// zero.
std::vector<std::string> MakeNumbers(std::size_t count) {
    const std::vector<std::string> odd{"",
                                       "abc",
                                       " 1",
                                       "+1",
                                       "1.5",
                                       "99999999999999999999",
                                       "-9223372036854775809",
                                       "-9223372036854775808",
                                       "9223372036854775807",
                                       "-0",
                                       "007"};
    CNumbers random;
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t r = random.Next();
        // r % 5 selects the kind. Cases 3 and 4 both fall to default, so values near zero are
        // drawn twice as often as each other kind.
        switch (r % 5) {
        case 0:
            cells.push_back(random.Pick(odd));
            break;
        case 1: // counts, most of them equal to others
            cells.push_back(std::to_string(random.Next() % 40));
            break;
        case 2:
            // Casting the full 64-bit draw to signed spreads the values over the whole range,
            // negatives included.
            cells.push_back(std::to_string(static_cast<std::int64_t>(random.Next())));
            break;
        default:
            cells.push_back(
                std::to_string(static_cast<std::int64_t>(random.Next() % 100000) - 50000));
        }
    }
    return cells;
}

// One cell in ten is drawn from odd. The others combine a day, a time and a zone, each drawn from
// a short list. That gives many exact repeats and mixes readable parts with ones the sort cases
// show as unreadable, such as +0060, +2400, +1a30 and the years 0 and 10000.
std::vector<std::string> MakeDates(std::size_t count) {
    const std::vector<std::string> days{"01/Jan/0001",  "31/Dec/9999", "10/Oct/2000", "11/Oct/2000",
                                        "29/Feb/2024",  "29/Feb/2023", "1/Oct/2000",  "10/oct/2000",
                                        "10/Oct/10000", "10/Oct/0"};
    const std::vector<std::string> times{"00:00:00", "13:55:36", "23:59:59",
                                         "24:00:00", "12:60:00", "22:00:00"};
    const std::vector<std::string> zones{"+0000", "-0700", "+0200", "+0500",
                                         "+0060", "+2400", "-2359", "+1a30"};
    const std::vector<std::string> odd{"", "yesterday", "10/Oct/2000:13:55:36", "10/Oct/2000"};
    CNumbers random;
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < count; ++i) {
        if (random.Next() % 10 == 0)
            cells.push_back(random.Pick(odd));
        else
            cells.push_back(random.Pick(days) + ":" + random.Pick(times) + " " +
                            random.Pick(zones));
    }
    return cells;
}

// The same draw r chooses the tail. r % 4 == 0 appends r / 4 % 3 zero bytes (zero to two). A
// remainder of 1 leaves the start alone. A remainder of 2 appends a number and ".example", and 3
// appends the number only.
std::vector<std::string> MakeHosts(std::size_t count) {
    // Heads of 16 bytes and more that many hosts share, texts that begin with one another, and
    // texts that differ only in zero bytes past their end.
    const std::vector<std::string> starts{
        "",        "crawl-66-249-66-", "crawl-66-249-66-1",    "host.example.com",
        "10.0.0.", "2001:db8::",       std::string("ab\0", 3), "ab",
        "\xff\xfe"};
    CNumbers random;
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < count; ++i) {
        std::string host = random.Pick(starts);
        const std::uint64_t r = random.Next();
        if (r % 4 == 0)
            host += std::string(r / 4 % 3, '\0');
        else if (r % 4 != 1)
            host += std::to_string(random.Next() % 300) + (r % 4 == 2 ? ".example" : "");
        cells.push_back(host);
    }
    return cells;
}

// Each generator is paired with the kind it exercises and with a column whose cells sort as that
// kind, for the row-level test.
const GeneratedCells kGeneratedCells[] = {
    {"numbers", CellKind::Number, VisitorColumn::Visits, MakeNumbers},
    {"dates", CellKind::Instant, VisitorColumn::FirstVisit, MakeDates},
    {"hosts", CellKind::Text, VisitorColumn::Host, MakeHosts},
};

// What a cell sorts by, worked out the plain way: a number or date, or else its text.
struct ReferenceKey {
    std::optional<std::int64_t> value;
    std::string_view text;

    // Keys without a value come first. Two values compare as numbers. Two texts compare byte by
    // byte, as std::char_traits<char> compares chars as unsigned, so bytes above 127 sort after
    // the rest.
    bool operator<(const ReferenceKey& other) const {
        if (value.has_value() != other.value.has_value())
            return !value.has_value();
        if (value)
            return *value < *other.value;
        return text < other.text;
    }
};

// For Text, value stays empty, so every cell compares by its text alone.
ReferenceKey ReferenceKeyOf(std::string_view cell, CellKind kind) {
    ReferenceKey key{std::nullopt, cell};
    if (kind == CellKind::Instant) {
        key.value = CVisitInstantReader().Read(cell);
    } else if (kind == CellKind::Number) {
        std::int64_t value = 0;
        // std::from_chars takes no leading space or '+', and fails with result_out_of_range past
        // 64 bits. So " 1", "+1" and "99999999999999999999" stay text.
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        // The whole cell must be used, so "1.5" stays text rather than reading as 1.
        if (!cell.empty() && error == std::errc() && end == cell.data() + cell.size())
            key.value = value;
    }
    return key;
}

// The order a stable sort gives, the one SortedCellOrder has to match.
RowOrder ReferenceOrder(const std::vector<std::string>& cells, CellKind kind,
                        SortDirection direction) {
    std::vector<ReferenceKey> keys;
    for (const std::string& cell : cells)
        keys.push_back(ReferenceKeyOf(cell, kind));
    // The sort starts from FileOrder, so a stable sort leaves equal keys in file order.
    RowOrder order = FileOrder(cells.size());
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Descending swaps the arguments rather than reversing the result, so equal keys still
        // keep file order.
        return direction == SortDirection::Ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    return order;
}

} // namespace

TEST(VisitorSort, SortsEachColumnByItsKind) {
    for (const SortCase& c : kSortCases) {
        SCOPED_TRACE(c.name);
        const std::vector<VisitorRow> rows = RowsWith(c.column, c.cells);
        EXPECT_EQ(SortedRowOrder(rows, c.column, SortDirection::Ascending), c.ascending);
        EXPECT_EQ(SortedRowOrder(rows, c.column, SortDirection::Descending), c.descending);
    }
}

// 5000 cells per kind with heavy repeats, compared in both directions and with limits.
TEST(VisitorSort, ManyCellsSortAsAStableSortHasThem) {
    constexpr std::size_t kCount = 5000;
    for (const GeneratedCells& generated : kGeneratedCells) {
        const std::vector<std::string> cells = generated.make(kCount);
        // The views point into cells, which must outlive every call that uses them.
        const std::vector<std::string_view> views(cells.begin(), cells.end());
        for (const SortDirection direction :
             {SortDirection::Ascending, SortDirection::Descending}) {
            SCOPED_TRACE(std::string(generated.name) +
                         (direction == SortDirection::Ascending ? " ascending" : " descending"));
            const RowOrder expected = ReferenceOrder(cells, generated.kind, direction);
            EXPECT_EQ(SortedCellOrder(views, generated.kind, direction), expected);
            // A limit cuts the same order, whether it falls among equal cells or past the end.
            for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{2500},
                                            kCount - 1, kCount, kCount + 1}) {
                SCOPED_TRACE("limit " + std::to_string(limit));
                // std::min keeps the end iterator inside expected when the limit is kCount + 1.
                const RowOrder limited(expected.begin(),
                                       expected.begin() + std::min(limit, kCount));
                EXPECT_EQ(SortedCellOrder(views, generated.kind, direction, limit), limited);
            }
        }
    }
}

// Past half a million numbers (a fifth of these cells are none) the sort counts them out by
// wider digits.
TEST(VisitorSort, HalfAMillionNumbersSortAsAStableSortHasThem) {
    // 800000 cells, enough to pass the half-million mark named above.
    const std::vector<std::string> cells = MakeNumbers(800000);
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        SCOPED_TRACE(direction == SortDirection::Ascending ? "ascending" : "descending");
        EXPECT_EQ(SortedCellOrder(views, CellKind::Number, direction),
                  ReferenceOrder(cells, CellKind::Number, direction));
    }
}

TEST(VisitorSort, ManyRowsSortAsTheirCells) {
    for (const GeneratedCells& generated : kGeneratedCells) {
        const std::vector<std::string> cells = generated.make(3000);
        // The rows come from RowsWith, so each row's decoys sort against the generated cells.
        const CVisitorRows rows(RowsWith(generated.column, cells));
        for (const SortDirection direction :
             {SortDirection::Ascending, SortDirection::Descending}) {
            SCOPED_TRACE(std::string(generated.name) +
                         (direction == SortDirection::Ascending ? " ascending" : " descending"));
            EXPECT_EQ(SortedRowOrder(rows, generated.column, direction),
                      ReferenceOrder(cells, generated.kind, direction));
        }
    }
}

TEST(VisitorSort, NoRowsGiveAnEmptyOrder) {
    // An empty row list must give an empty order in any column and direction.
    EXPECT_TRUE(SortedRowOrder({}, VisitorColumn::FirstVisit, SortDirection::Descending).empty());
    EXPECT_TRUE(FileOrder(0).empty());
}
