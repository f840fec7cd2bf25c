/*
 * Checks the CSV export of visitor rows. SaveVisitorCsv writes the headings and the rows picked by
 * an index list to a file, and returns no value on success or a message on failure.
 * WriteVisitorCsv writes the export to an IByteSink, and AppendCsvField appends one field. In the
 * FormulaSafe form a cell that begins like a spreadsheet formula gets a leading apostrophe, while
 * the Raw form keeps the text as written and only quotes it where RFC 4180 requires.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "analyze/CsvRecord.h"
#include "analyze/VisitorCsv.h"

namespace {

// One field's text, with the two encodings AppendCsvField must give for it; name labels a failing
// case.
struct FieldCase {
    const char* name;
    std::string text;
    std::string formulaSafe; // the field as a spreadsheet may open it
    std::string raw;         // the field with the text exactly
};

// A leading =, +, -, @, tab or carriage return gets the apostrophe. A field that must be quoted,
// for a comma, a quote or a line break, takes the apostrophe just inside the opening quote and has
// its inner quotes doubled. A lone dash stays bare, but "--" is marked.
const FieldCase kFieldCases[] = {
    {"equals sign", "=1+1", "'=1+1", "=1+1"},
    {"plus sign", "+1+1", "'+1+1", "+1+1"},
    {"minus sign", "-1+1", "'-1+1", "-1+1"},
    {"at sign", "@SUM(A1)", "'@SUM(A1)", "@SUM(A1)"},
    {"tab", "\t=1+1", "'\t=1+1", "\t=1+1"},
    {"carriage return, quoted as a line break", "\r=1+1", "\"'\r=1+1\"", "\"\r=1+1\""},
    {"quoted for its commas, the mark inside the quotes", "=HYPERLINK(\"http://x/\",\"y\")",
     "\"'=HYPERLINK(\"\"http://x/\"\",\"\"y\"\")\"", "\"=HYPERLINK(\"\"http://x/\"\",\"\"y\"\")\""},
    {"a lone dash, as for no referrer", "-", "-", "-"},
    {"two dashes", "--", "'--", "--"},
    {"a sign further in", "a=1+1", "a=1+1", "a=1+1"},
    {"a count", "7000", "7000", "7000"},
    {"empty", "", "", ""},
};

// What WriteVisitorCsv gives to its sink.
class StringWriter final : public IByteSink {
public:
    // Appends every write, so text ends up holding the whole export in the order it was written.
    void Write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// The second row holds a comma and quotes and the third a CRLF, so both must be quoted; empty
// strings give empty cells between commas.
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
    // The index list {2, 0, 1} sets the output order: the CRLF row comes first, then the first
    // row, then the one with the comma.
    ASSERT_EQ(SaveVisitorCsv(path, kRows, std::vector<std::size_t>{2, 0, 1}), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "IP address,Visits,Page Views,Bytes transfered,First Visit\r\n"
                               "\"line\r\nbreak\",1,1,1,x\r\n"
                               "10.0.0.1,2,4,7000,10/Oct/2000:13:55:36 -0700\r\n"
                               "\"a,\"\"b\"\"\",1,,,\r\n");
}

TEST(VisitorCsv, ACellThatCouldRunAsAFormulaIsTextUnlessRaw) {
    for (const FieldCase& c : kFieldCases) {
        std::string safe, raw;
        AppendCsvField(safe, c.text, CsvCellForm::FormulaSafe);
        AppendCsvField(raw, c.text, CsvCellForm::Raw);
        EXPECT_EQ(safe, c.formulaSafe) << c.name;
        EXPECT_EQ(raw, c.raw) << c.name;
    }
}

// Every column is text from the file: a hand-edited "visits" of "=1+1" is no count.
const std::vector<VisitorRow> kHostileRows{{"@host", "=1+1", "-2", "+3", "-"}};

TEST(VisitorCsv, ExportIsSafeToOpenInASpreadsheet) {
    TempDir dir;
    const std::string path = dir.File("visitors.csv").string();
    ASSERT_EQ(SaveVisitorCsv(path, kHostileRows, std::vector<std::size_t>{0}), std::nullopt);
    // Each cell is marked except the lone dash, which is left as it stands.
    EXPECT_EQ(ReadBytes(path), "IP address,Visits,Page Views,Bytes transfered,First Visit\r\n"
                               "'@host,'=1+1,'-2,'+3,-\r\n");
}

TEST(VisitorCsv, RawKeepsEveryCell) {
    StringWriter out;
    // The same rows in the Raw form go to an in-memory sink and keep every leading sign.
    WriteVisitorCsv(out, kHostileRows, std::vector<std::size_t>{0}, CsvCellForm::Raw);
    EXPECT_EQ(out.text, "IP address,Visits,Page Views,Bytes transfered,First Visit\r\n"
                        "@host,=1+1,-2,+3,-\r\n");
}

TEST(VisitorCsv, NoRowsLeaveTheHeadings) {
    TempDir dir;
    const std::string path = dir.File("visitors.csv").string();
    // An empty index list writes no row, even though kRows holds three.
    ASSERT_EQ(SaveVisitorCsv(path, kRows, std::vector<std::size_t>{}), std::nullopt);
    EXPECT_EQ(ReadBytes(path), "IP address,Visits,Page Views,Bytes transfered,First Visit\r\n");
}

TEST(VisitorCsv, AFailureNamesTheFileAndTheReason) {
    TempDir dir;
    // This folder is never created, so the write fails; the message names the path, the missing
    // folder and the system's reason text.
    const std::string folder = dir.File("missing").string();
    const std::string path = folder + "/visitors.csv";
    EXPECT_EQ(SaveVisitorCsv(path, kRows, std::vector<std::size_t>{0}),
              "cannot write CSV file '" + path + "': folder '" + folder +
                  "': No such file or directory");
}
