/*
 * Checks AnalyzeVisitorLog, which reads a visitor log XML file through a CXmlCursor into a
 * VisitorLogSummary. The summary holds an outcome, an error text, the totals from the root's
 * attributes and one row per visitor element. Test files are written into a TempDir, or produced
 * by running CLogConverter over an access log, and the rows are compared as joined text. Attribute
 * values are kept as written rather than parsed as numbers. A file that fails to load, or has
 * another root, gives no rows.
 */
#include <gtest/gtest.h>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "analyze/VisitorLogAnalysis.h"

namespace {

// Copies each row view and joins its five columns with "|", so an absent value shows as an empty
// piece between bars.
std::vector<std::string> RowTexts(const VisitorLogSummary& summary) {
    std::vector<std::string> rows;
    for (const VisitorRowView r : summary.rows) {
        const VisitorRow row = r.Copy();
        rows.push_back(row.host + "|" + row.visits + "|" + row.pages + "|" + row.bytes + "|" +
                       row.firstVisit);
    }
    return rows;
}

VisitorLogSummary AnalyzeText(const std::string& xml) {
    TempDir dir;
    WriteBytes(dir.File("visitors.xml"), xml);
    CXmlCursor cursor;
    return AnalyzeVisitorLog(cursor, dir.File("visitors.xml").string());
}

} // namespace

TEST(VisitorLogAnalysis, ReadsBackEveryColumnOfAConvertedLog) {
    TempDir dir;
    WriteBytes(
        dir.File("access.log"),
        "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 2000 \"-\" \"A\"\n"
        "10.0.0.2 - - [10/Oct/2000:13:56:00 -0700] \"GET / HTTP/1.0\" 200 4096 \"-\" \"B\"\n"
        "10.0.0.1 - - [10/Oct/2000:14:00:00 -0700] \"GET / HTTP/1.0\" 200 1500 \"-\" \"A\"\n");
    RecordingOwner owner;
    CLogConverter converter(owner);
    owner.savePath = dir.File("visitors.xml").string();
    ASSERT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string()));

    CXmlCursor cursor;
    // The converted file is read back from owner.savePath, the path set before the conversion.
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, *owner.savePath);
    ASSERT_EQ(summary.outcome, VisitorLogSummary::Outcome::Loaded);
    EXPECT_EQ(summary.totalVisitors, "3");
    EXPECT_EQ(summary.totalPages, "3");
    EXPECT_EQ(summary.totalKB, "6");
    EXPECT_EQ(RowTexts(summary),
              (std::vector<std::string>{"10.0.0.1|2|2|3500|10/Oct/2000:13:55:36 -0700",
                                        "10.0.0.2|1|1|4096|10/Oct/2000:13:56:00 -0700"}));
}

TEST(VisitorLogAnalysis, TakesTheTextsAsTheyStand) {
    const VisitorLogSummary summary =
        AnalyzeText("<?xml version=\"1.0\"?><!-- hand edited -->"
                    "<dataroot totalvisitors=\"x\" totalpages=\"\">"
                    "<visitor host=\"a\" visits=\"007\" pages=\"1\" bytes=\"-5\"/>"
                    "<note/>"
                    "<visitor visits=\"1\"><visits/></visitor>"
                    "<visitor host=\"c\"><whois/><visits><other/><visit date=\"d1\"/><visit "
                    "date=\"d2\"/></visits>"
                    "<visits><visit date=\"d3\"/></visits></visitor>"
                    "</dataroot>");
    // The texts stand verbatim: "x" and "" totals, "007" visits and "-5" bytes, with the missing
    // totalKB read as an empty string. <note/> gives no row, and a visitor with no host gives an
    // empty host. The first visit comes from the first visit element in the first visits element,
    // passing over <whois/> and <other/>, so d2 and d3 are never used.
    ASSERT_EQ(summary.outcome, VisitorLogSummary::Outcome::Loaded);
    EXPECT_EQ(summary.totalVisitors, "x");
    EXPECT_EQ(summary.totalPages, "");
    EXPECT_EQ(summary.totalKB, "");
    EXPECT_EQ(RowTexts(summary), (std::vector<std::string>{"a|007|1|-5|", "|1|||", "c||||d1"}));
}

TEST(VisitorLogAnalysis, FilesThatAreNotVisitorLogs) {
    struct Case {
        const char* name;
        std::string xml;
        VisitorLogSummary::Outcome outcome;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"empty file", "", VisitorLogSummary::Outcome::LoadFailed, "no document element"},
        {"truncated", "<dataroot><visitor host=\"a\">", VisitorLogSummary::Outcome::LoadFailed,
         "at line 1"},
        {"not XML", "GET / HTTP/1.0\n", VisitorLogSummary::Outcome::LoadFailed, ""},
        {"other root", "<html><dataroot/></html>", VisitorLogSummary::Outcome::NoDataroot,
         "it is not a visitor log (its root element is <html>)"},
        {"entities are refused, not expanded",
         "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">"
         "<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"
         "<dataroot totalKB=\"&b;&ext;\"/>",
         VisitorLogSummary::Outcome::LoadFailed, "entity declarations are not supported"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const VisitorLogSummary summary = AnalyzeText(test.xml);
        EXPECT_EQ(summary.outcome, test.outcome);
        // For "not XML" the expected part is empty, which find matches at position 0, so only the
        // outcome is checked there.
        EXPECT_NE(summary.error.find(test.reasonPart), std::string::npos) << summary.error;
        EXPECT_TRUE(summary.rows.empty());
        // The entity case puts references into totalKB; these two checks hold only if nothing was
        // expanded into it.
        EXPECT_EQ(summary.totalKB.find("root:"), std::string::npos);
        EXPECT_LT(summary.totalKB.size(), 20u);
    }
}

TEST(VisitorLogAnalysis, MissingFileGivesTheSystemReason) {
    CXmlCursor cursor;
    // The path lies under a folder that does not exist, and the error is the system's text alone,
    // without the path.
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, "/nonexistent/visitors.xml");
    EXPECT_EQ(summary.outcome, VisitorLogSummary::Outcome::LoadFailed);
    EXPECT_EQ(summary.error, "No such file or directory");
}

TEST(VisitorLogAnalysis, DeepNestingAndHugeAttributesDoNotCrash) {
    // Builds 100000 nested elements under the root; the totals on the root must still be read.
    std::string deep = "<dataroot totalpages=\"1\">";
    for (int i = 0; i < 100000; ++i)
        deep += "<v>";
    for (int i = 0; i < 100000; ++i)
        deep += "</v>";
    deep += "</dataroot>";
    const VisitorLogSummary nested = AnalyzeText(deep);
    EXPECT_EQ(nested.outcome, VisitorLogSummary::Outcome::Loaded);
    EXPECT_EQ(nested.totalPages, "1");

    // 50 << 20 is 52,428,800 bytes, and the host must come back with every one of them.
    const std::string big(50 << 20, 'h');
    const VisitorLogSummary wide =
        AnalyzeText("<dataroot><visitor host=\"" + big + "\"/></dataroot>");
    ASSERT_EQ(wide.rows.size(), 1u);
    EXPECT_EQ(wide.rows[0].host.size(), big.size());
}
