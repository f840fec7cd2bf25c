/*
 * Tests SaveVisitorCsv, which writes a heading line and then the rows picked by an index list, in
 * that list's order. It returns nullopt on success or a message naming the file and the reason on
 * failure. kRows holds one plain row, one with a comma and quotes, and one with a CR LF inside a
 * field, to exercise quoting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "analyze/VisitorCsv.h"

namespace {

// The second and third hosts contain a comma, quotes and a line break, so each of them must be
// quoted.
const std::vector<VisitorRow> kRows{
    {"10.0.0.1", "2", "4", "7000", "10/Oct/2000:13:55:36 -0700"},
    {"a,\"b\"", "1", "", "", ""},
    {"line\r\nbreak", "1", "1", "1", "x"},
};

} // namespace

// The bytes of an export of the shown rows: headings, then the rows in the shown order, CRLF,
// quoted where RFC 4180 needs it.
TEST(VisitorCsv, ExportWritesTheShownRowsInTheCommandLinesForm) {
    TempDir dir;
    const std::string path = dir.File("visitors.csv").string();
    // The order {2, 0, 1} puts the line-break row first; a,"b" comes out as "a,""b""" with its
    // quotes doubled, and empty fields stay empty between commas.
    ASSERT_EQ(SaveVisitorCsv(path, kRows, std::vector<std::size_t>{2, 0, 1}), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "IP address,Visits,Page Views,Bytes transfered,First Visit\r\n"
                               "\"line\r\nbreak\",1,1,1,x\r\n"
                               "10.0.0.1,2,4,7000,10/Oct/2000:13:55:36 -0700\r\n"
                               "\"a,\"\"b\"\"\",1,,,\r\n");
}

TEST(VisitorCsv, NoRowsLeaveTheHeadings) {
    TempDir dir;
    const std::string path = dir.File("visitors.csv").string();
    // An empty index list writes no rows, but the heading line is still written.
    ASSERT_EQ(SaveVisitorCsv(path, kRows, std::vector<std::size_t>{}), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "IP address,Visits,Page Views,Bytes transfered,First Visit\r\n");
}

TEST(VisitorCsv, AFailureNamesTheFileAndTheReason) {
    TempDir dir;
    const std::string folder = dir.File("missing").string();
    const std::string path = folder + "/visitors.csv";
    // The message nests the folder's reason inside the file's message.
    EXPECT_EQ(SaveVisitorCsv(path, kRows, std::vector<std::size_t>{0}),
              "cannot write CSV file '" + path + "': folder '" + folder +
                  "': No such file or directory");
}
