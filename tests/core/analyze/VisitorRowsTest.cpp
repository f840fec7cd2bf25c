#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyze/VisitorRows.h"

namespace {

std::vector<std::string> Texts(const VisitorRowView& row) {
    return {std::string(row.host), std::string(row.visits), std::string(row.pages),
            std::string(row.bytes), std::string(row.firstVisit)};
}

} // namespace

// Every row reads back exactly as it was added, whatever the lengths of its texts and wherever
// the blocks that hold the rows end.
TEST(VisitorRows, RowsReadBackExactly) {
    const std::string nul("a\0b", 3);
    const std::vector<VisitorRow> cases = {
        {"10.0.0.1", "2", "3", "3500", "10/Oct/2000:13:55:36 -0700"},
        {"", "", "", "", ""},
        {nul, "007", "-5", "x", nul},
        {std::string(127, 'h'), std::string(128, 'v'), std::string(16383, 'p'),
         std::string(16384, 'b'), "d"},
        // Longer than a block: a block of its own.
        {std::string((1u << 20) + 5, 'H'), "1", "1", "1", ""},
        {"after the long one", "1", "2", "3", "4"},
    };
    CVisitorRows rows;
    // Enough ordinary rows in between that the blocks fill up more than once.
    constexpr std::size_t kFillers = 60000;
    for (const VisitorRow& row : cases) {
        rows.Add(row);
        for (std::size_t i = 0; i < kFillers; ++i)
            rows.Add("192.168." + std::to_string(i), "1", "2", "4096",
                     "01/Mar/2024:00:00:01 +0000");
    }
    ASSERT_EQ(rows.size(), cases.size() * (kFillers + 1));
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const std::size_t at = c * (kFillers + 1);
        const VisitorRow& expected = cases[c];
        EXPECT_EQ(Texts(rows[at]),
                  (std::vector<std::string>{expected.host, expected.visits, expected.pages,
                                            expected.bytes, expected.firstVisit}));
        EXPECT_EQ(rows[at + kFillers].host, "192.168." + std::to_string(kFillers - 1));
    }
    std::size_t counted = 0;
    for (const VisitorRowView row : rows)
        counted += row.visits.empty() ? 0 : 1;
    EXPECT_EQ(counted, rows.size() - 1);
}
