/*
 * Checks ReadHostVisits, which takes every visit of one host out of a visitor log XML file through
 * a CXmlCursor, and the sentence written when it fails. The result carries an outcome, the visit
 * rows and an error text. RowTexts joins each row's cells with '|' so a whole row compares as one
 * string. Cases written as text go through a temporary file, since the reader takes a path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "analyze/HostVisits.h"

namespace {

// Each cell is followed by '|' and the last bar is removed, so empty cells still show: a row of
// seven empty cells reads as six bars.
std::vector<std::string> RowTexts(const HostVisits& visits) {
    std::vector<std::string> rows;
    for (const VisitRow& row : visits.rows) {
        std::string text;
        for (const std::string_view cell : VisitCells(row))
            text.append(cell).push_back('|');
        text.pop_back();
        rows.push_back(text);
    }
    return rows;
}

// The temporary directory lives until the function returns, so the file exists for the whole read.
HostVisits ReadText(const std::string& xml, std::string_view host) {
    TempDir dir;
    WriteBytes(dir.File("visitors.xml"), xml);
    CXmlCursor cursor;
    return ReadHostVisits(cursor, dir.File("visitors.xml").string(), host);
}

// Builds one visit element with the given date and request and fixed other fields, so its row
// reads date|GET|request|HTTP/1.1|200||A.
std::string Visit(const std::string& date, const std::string& request) {
    return "<visit date=\"" + date + "\"><cmd>GET</cmd><request>" + request +
           "</request><httpver>HTTP/1.1</httpver><httpcode>200</httpcode><referrer/>"
           "<agent>A</agent></visit>";
}

} // namespace

TEST(HostVisits, ReadsEveryVisitOfTheWorkedExample) {
    CXmlCursor cursor;
    const HostVisits visits =
        ReadHostVisits(cursor, TALLYVANE_TEST_DATA "/worked_example.xml", "10.0.0.1");
    ASSERT_EQ(visits.outcome, HostVisits::Outcome::Loaded);
    EXPECT_EQ(RowTexts(visits),
              (std::vector<std::string>{
                  "10/Oct/2000:13:55:36 -0700|GET|/index.html|HTTP/1.0|200||Agent/1.0",
                  "10/Oct/2000:14:00:00 -0700|GET|/b.html|HTTP/1.0|404||Agent/1.0"}));
}

TEST(HostVisits, Outcomes) {
    // Another host's visitor element is placed around the target host to show that the reader
    // passes over content belonging to other hosts.
    const std::string other =
        "<visitor host=\"b\" visits=\"1\"><visits>" + Visit("d9", "/other") + "</visits></visitor>";
    struct Case {
        const char* name;
        std::string xml;
        const char* host;
        HostVisits::Outcome outcome;
        std::vector<std::string> rows;
        const char* reasonPart;
    };
    // Each case gives the outcome, the rows and a piece the error must contain; an empty piece is
    // found in any error text, so for those cases only the outcome and rows are really checked. A
    // fault later in the file, even inside another host's visits, still gives LoadFailed. A host
    // listed twice gives both sets of visits, and host matching is exact text with letter case
    // counting. Entities and CDATA are read as text, while comments and processing instructions
    // are dropped from values.
    const Case cases[] = {
        {"host not in the file",
         "<dataroot>" + other + "</dataroot>",
         "a",
         HostVisits::Outcome::HostMissing,
         {},
         ""},
        {"hosts are whole texts, letter case counts",
         "<dataroot>" + other + "</dataroot>",
         "B",
         HostVisits::Outcome::HostMissing,
         {},
         ""},
        {"no dataroot",
         "<html>" + other + "</html>",
         "b",
         HostVisits::Outcome::NoDataroot,
         {},
         "it is not a visitor log (its root element is <html>)"},
        {"broken file",
         "<dataroot>" + other + "<visitor host=\"a\">",
         "a",
         HostVisits::Outcome::LoadFailed,
         {},
         "at line 1"},
        {"broken inside another host's visits",
         "<dataroot><visitor host=\"a\"/><visitor host=\"b\"><visits><visit></visits>"
         "</visitor></dataroot>",
         "a",
         HostVisits::Outcome::LoadFailed,
         {},
         "does not match"},
        {"empty visitor element",
         "<dataroot><visitor host=\"a\"/>" + other + "</dataroot>",
         "a",
         HostVisits::Outcome::Loaded,
         {},
         ""},
        {"empty visits element",
         "<dataroot><visitor host=\"a\"><visits></visits><whois/></visitor>" + other +
             "</dataroot>",
         "a",
         HostVisits::Outcome::Loaded,
         {},
         ""},
        {"host twice: both, in file order",
         "<dataroot><visitor host=\"a\"><visits>" + Visit("d1", "/1") + "</visits></visitor>" +
             other + "<visitor host=\"a\"><visits>" + Visit("d2", "/2") +
             "</visits></visitor></dataroot>",
         "a",
         HostVisits::Outcome::Loaded,
         {"d1|GET|/1|HTTP/1.1|200||A", "d2|GET|/2|HTTP/1.1|200||A"},
         ""},
        {"several visits elements, other elements passed over",
         "<dataroot><note/><visitor host=\"a\"><whois/><visits><other/>" + Visit("d1", "/1") +
             "</visits><visits>" + Visit("d2", "/2") + "</visits></visitor></dataroot>",
         "a",
         HostVisits::Outcome::Loaded,
         {"d1|GET|/1|HTTP/1.1|200||A", "d2|GET|/2|HTTP/1.1|200||A"},
         ""},
        {"byte-order mark, CR LF line ends, other hosts' content around",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<dataroot>\r\n" + other +
             "\r\n<visitor host=\"a\" visits=\"1\">\r\n<visits>" + Visit("d1", "/1") +
             "</visits>\r\n</visitor>\r\n" + other + "</dataroot>\r\n",
         "a",
         HostVisits::Outcome::Loaded,
         {"d1|GET|/1|HTTP/1.1|200||A"},
         ""},
        {"texts as they stand, in any order, missing ones empty",
         "<dataroot>\r\n <visitor host=\"a&amp;b\">\n<visits>\n<visit>"
         "<agent>  x &lt;y&gt; </agent><cmd><![CDATA[P<T]]></cmd><httpcode>0042</httpcode>"
         "</visit><visit date=\"\"/></visits></visitor></dataroot>",
         "a&b",
         HostVisits::Outcome::Loaded,
         {"|P<T|||0042||  x <y> ", "||||||"},
         ""},
        {"a value is every text and CDATA piece, comments and instructions left out",
         "<dataroot><visitor host=\"a\"><visits><visit date=\"d1\"><cmd>GE<!-- c -->T</cmd>"
         "<request>/a<![CDATA[&b]]>c</request><httpver>HTTP/<?pi x?>1.1</httpver>"
         "<httpcode><![CDATA[2]]><![CDATA[00]]></httpcode><referrer>x<!-- c --> <!-- c -->y"
         "</referrer><agent><![CDATA[]]>Agent <![CDATA[ ]]> </agent></visit></visits></visitor>"
         "</dataroot>",
         "a",
         HostVisits::Outcome::Loaded,
         {"d1|GET|/a&bc|HTTP/1.1|200|x y|Agent   "},
         ""},
    };
    // Each case is read from its own temporary file; the outcome, rows and error are checked
    // separately, so one failure still reports all three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostVisits visits = ReadText(c.xml, c.host);
        EXPECT_EQ(visits.outcome, c.outcome);
        EXPECT_EQ(RowTexts(visits), c.rows);
        EXPECT_NE(visits.error.find(c.reasonPart), std::string::npos) << visits.error;
    }
}

// The sentence depends on the outcome: HostMissing names the host and the file. A result left at
// its default outcome with only an error text reports a failure to load and repeats that text.
TEST(HostVisits, FailureSentencesNameTheHostAndTheFile) {
    HostVisits missing;
    missing.outcome = HostVisits::Outcome::HostMissing;
    EXPECT_EQ(HostVisitsFailureSentence(missing, "v.xml", "10.0.0.9"),
              "host '10.0.0.9' is not in visitor log 'v.xml'");
    HostVisits broken;
    broken.error = "No such file or directory";
    EXPECT_EQ(HostVisitsFailureSentence(broken, "v.xml", "10.0.0.9"),
              "cannot load visitor log 'v.xml': No such file or directory");
}
