/*
 * Checks the visitor classes that AnalyzeVisitorLog adds when it is given a CVisitorClassifier: a
 * robot verdict, browser, system and country for each visitor row. The classifier joins an agent
 * classifier, built from a data set file, with a country database. The rows and totals must match
 * those of the analysis without a classifier. A data set that cannot be read only gives a warning.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "analyze/VisitorLogAnalysis.h"
#include "geo/CountryDatabase.h"

namespace {

// Visitors that a crawler, curl, Firefox with an empty agent, an empty agent alone, and Firefox
// after a first fetch of /robots.txt made; their hosts in the test database's ranges.
const std::string kClassesExample = TALLYVANE_TEST_DATA "/classes_example.xml";
// A database built for the tests, mapping the example's hosts to the countries checked below.
const std::filesystem::path kTestDatabase = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";
// The data set the uap-core package installs: the one the classes are told by.
const std::string kInstalledDataSet = "/usr/share/uap-core/regexes.yaml";

// "host robot browser system country" for each row.
std::vector<std::string> ClassTexts(const VisitorLogSummary& summary) {
    // Classes are read by row index, so summary.classes must hold one entry per row; at() throws
    // if it holds fewer.
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < summary.rows.size(); ++row) {
        const VisitorClasses& classes = summary.classes.at(row);
        texts.push_back(std::string(summary.rows[row].host) + " " +
                        std::string(RobotVerdictName(classes.robot)) + " " +
                        std::string(classes.browser) + " " + std::string(classes.system) + " " +
                        (classes.country ? classes.country->isoCode : "-"));
    }
    return texts;
}

} // namespace

// The asserts stop the test if the data set gave a warning or the database did not open, since
// every expected class depends on both.
TEST(VisitorClasses, RobotBrowserSystemAndCountryOfEachVisitor) {
    CAgentClassifier agents(kInstalledDataSet);
    ASSERT_FALSE(agents.Warning()) << *agents.Warning();
    const CountryDatabase countries(kTestDatabase);
    ASSERT_TRUE(countries.IsOpen());
    CVisitorClassifier classifier(agents, countries);
    CXmlCursor cursor;
    // Passing the classifier makes the analysis fill summary.classes alongside the rows.
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, kClassesExample, &classifier);
    ASSERT_EQ(summary.outcome, VisitorLogSummary::Outcome::Loaded);
    EXPECT_EQ(ClassTexts(summary), (std::vector<std::string>{
                                       "192.0.2.10 yes Googlebot Other DE",
                                       "198.51.100.20 yes curl Other FR",
                                       // The empty agent's visit is unidentified: no robot.
                                       "2001:db8::30 no Firefox Ubuntu JP",
                                       // Registered there, but placed in no country.
                                       "203.0.113.40 no Other Other -",
                                       // Only robots fetch /robots.txt first.
                                       "192.0.2.50 mixed Firefox Ubuntu DE",
                                   }));
    // country points at a shared entry, so comparing the pointers of two German hosts checks that
    // one Country object serves both.
    EXPECT_EQ(summary.classes[0].country->englishName, "Germany");
    // One country for both German hosts.
    EXPECT_EQ(summary.classes[0].country, summary.classes[4].country);
}

// Without a database no row gets a country, while rows, first visits and totals match the plain
// analysis, which leaves classes empty. The same cursor is reused for both reads.
TEST(VisitorClasses, TheRowsAreThoseOfTheAnalysisWithout) {
    CAgentClassifier agents(kInstalledDataSet);
    const CountryDatabase noDatabase;
    CVisitorClassifier classifier(agents, noDatabase);
    CXmlCursor cursor;
    const VisitorLogSummary classified = AnalyzeVisitorLog(cursor, kClassesExample, &classifier);
    const VisitorLogSummary plain = AnalyzeVisitorLog(cursor, kClassesExample);
    ASSERT_EQ(classified.rows.size(), plain.rows.size());
    for (std::size_t row = 0; row < plain.rows.size(); ++row) {
        EXPECT_EQ(classified.rows[row].host, plain.rows[row].host);
        EXPECT_EQ(classified.rows[row].firstVisit, plain.rows[row].firstVisit);
        EXPECT_EQ(classified.classes[row].country, nullptr);
    }
    EXPECT_EQ(classified.totalVisitors, plain.totalVisitors);
    EXPECT_TRUE(plain.classes.empty());
}

TEST(VisitorClasses, AMissingDataSetWarnsAndTheAnalysisStillWorks) {
    TempDir dir;
    const std::string missing = dir.File("none.yaml").string();
    // The environment variable points the default path at a file that does not exist; it is
    // removed right after construction, so it cannot affect later tests.
    ASSERT_EQ(setenv("TALLYVANE_UAP_REGEXES", missing.c_str(), 1), 0);
    CAgentClassifier agents(DefaultAgentDataSetPath());
    unsetenv("TALLYVANE_UAP_REGEXES");
    // The classifier is still built, and it carries a warning naming the path and the system's
    // error text.
    ASSERT_TRUE(agents.Warning());
    EXPECT_EQ(*agents.Warning(),
              "cannot read the agent data set '" + missing + "': No such file or directory");

    const CountryDatabase countries(kTestDatabase);
    CVisitorClassifier classifier(agents, countries);
    CXmlCursor cursor;
    const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, kClassesExample, &classifier);
    ASSERT_EQ(summary.outcome, VisitorLogSummary::Outcome::Loaded);
    // totalVisitors is kept as text, so it compares as a string.
    EXPECT_EQ(summary.totalVisitors, "5");
    // No agent is known, so only the fetch of /robots.txt tells a robot; countries still come.
    EXPECT_EQ(ClassTexts(summary), (std::vector<std::string>{
                                       "192.0.2.10 no Other Other DE",
                                       "198.51.100.20 no Other Other FR",
                                       "2001:db8::30 no Other Other JP",
                                       "203.0.113.40 no Other Other -",
                                       "192.0.2.50 mixed Other Other DE",
                                   }));
}

// Lookups give shared entries: the same host returns the same Country pointer again, another host
// in the same range returns that pointer too, and a name that is not an address gives null.
TEST(VisitorClasses, AHostIsLookedUpOnceWhereverItIsListed) {
    CAgentClassifier agents(kInstalledDataSet);
    const CountryDatabase countries(kTestDatabase);
    CVisitorClassifier classifier(agents, countries);
    const Country* first = classifier.CountryOf("198.51.100.7");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->isoCode, "FR");
    EXPECT_EQ(classifier.CountryOf("198.51.100.7"), first);
    EXPECT_EQ(classifier.CountryOf("198.51.100.8"), first);
    EXPECT_EQ(classifier.CountryOf("example.com"), nullptr);
}

// These are the texts printed in the class lists above, such as yes, mixed and no.
TEST(VisitorClasses, NamesOfVerdictsAndKinds) {
    EXPECT_EQ(RobotVerdictName(RobotVerdict::Yes), "yes");
    EXPECT_EQ(RobotVerdictName(RobotVerdict::Mixed), "mixed");
    EXPECT_EQ(RobotVerdictName(RobotVerdict::No), "no");
    EXPECT_EQ(VisitKindName(VisitKind::Robot), "robot");
    EXPECT_EQ(VisitKindName(VisitKind::Person), "person");
    EXPECT_EQ(VisitKindName(VisitKind::Unidentified), "unidentified");
}
