/*
 * Checks how CVisitorAgents sums up one visitor's visits: a robot verdict of no, mixed or yes,
 * counts of robot and unidentified visits, and the browser and system seen most often. Each test
 * writes a small pattern file into a temporary directory and builds one classifier from it. It
 * then makes a fresh CVisitorAgents for each case, so counts never carry over between cases.
 * AddVisit takes each visit's agent and first path in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "agents/VisitorAgents.h"

namespace {

// Enough of the data set for the rules: two browsers, two systems, a crawler and a program.
constexpr const char* kRules = R"(user_agent_parsers:
  - regex: '(Firefox)/(\d+)'
  - regex: '(Chrome)/(\d+)'
  - regex: '(curl)/(\d+)'
  - regex: '(Crawly)'
os_parsers:
  - regex: '(Linux)'
  - regex: '(Windows)'
device_parsers:
  - regex: '(Crawly)'
    device_replacement: 'Spider'
)";

// Verdicts are compared as names so that a failure prints which verdict came out.
const char* Name(RobotVerdict verdict) {
    switch (verdict) {
    case RobotVerdict::No:
        return "no";
    case RobotVerdict::Mixed:
        return "mixed";
    case RobotVerdict::Yes:
        return "yes";
    }
    return "?";
}

using Visits = std::vector<std::pair<std::string, std::string>>; // agent, first path

} // namespace

// The verdict is yes when every visit is a robot visit, mixed when only some are, and no when none
// are. Unidentified visits are counted on their own and never as robot visits, so three of them
// still give no, while a crawler beside one gives mixed.
TEST(VisitorAgents, RobotWhenAllOrSomeOfItsVisitsAre) {
    TempDir dir;
    WriteBytes(dir.File("regexes.yaml"), kRules);
    CAgentClassifier classifier(dir.File("regexes.yaml").string());
    const struct {
        const char* name;
        Visits visits;
        const char* robot;
        std::size_t robotVisits;
        std::size_t unidentifiedVisits;
    } cases[] = {
        {"no visits", {}, "no", 0, 0},
        {"a crawler", {{"Crawly", "/"}, {"Crawly", "/a"}}, "yes", 2, 0},
        {"a program", {{"curl/8", "/"}}, "yes", 1, 0},
        {"a person", {{"Firefox/120 (Linux)", "/"}}, "no", 0, 0},
        {"a person and a program", {{"Firefox/120 (Linux)", "/"}, {"curl/8", "/"}}, "mixed", 1, 0},
        {"a browser asking for robots.txt first",
         {{"Firefox/120 (Linux)", "/robots.txt"}, {"Firefox/120 (Linux)", "/"}},
         "mixed",
         1,
         0},
        {"only robots.txt", {{"Firefox/120 (Linux)", "/robots.txt?x"}}, "yes", 1, 0},
        {"unidentified only", {{"-", "/"}, {"", "/"}, {"Zqxw", "/"}}, "no", 0, 3},
        // an unidentified visit is not a robot visit
        {"a crawler and an unidentified visit", {{"Crawly", "/"}, {"-", "/"}}, "mixed", 1, 1},
    };
    for (const auto& c : cases) {
        // Built inside the loop so that each case starts from no visits.
        CVisitorAgents visitor(classifier);
        for (const auto& [agent, path] : c.visits)
            visitor.AddVisit(agent, path);
        EXPECT_STREQ(Name(visitor.Robot()), c.robot) << c.name;
        EXPECT_EQ(visitor.Visits(), c.visits.size()) << c.name;
        EXPECT_EQ(visitor.RobotVisits(), c.robotVisits) << c.name;
        EXPECT_EQ(visitor.UnidentifiedVisits(), c.unidentifiedVisits) << c.name;
    }
}

// A browser or system wins by count, and on a tie the one seen first wins, so swapping the two
// agents swaps the result. With no visits both stay Other. Unknown families are not counted, so
// two Zqxw and one Chrome/120 give Chrome, and the system stays Other because no agent names one.
TEST(VisitorAgents, MostFrequentBrowserAndSystemWithTiesToTheFirstSeen) {
    TempDir dir;
    WriteBytes(dir.File("regexes.yaml"), kRules);
    CAgentClassifier classifier(dir.File("regexes.yaml").string());
    const struct {
        const char* name;
        std::vector<const char*> agents;
        const char* browser;
        const char* os;
    } cases[] = {
        {"no visits", {}, "Other", "Other"},
        {"one", {"Chrome/120 (Windows)"}, "Chrome", "Windows"},
        {"a tie", {"Chrome/120 (Windows)", "Firefox/121 (Linux)"}, "Chrome", "Windows"},
        {"a tie the other way",
         {"Firefox/121 (Linux)", "Chrome/120 (Windows)"},
         "Firefox",
         "Linux"},
        {"most",
         {"Chrome/120 (Windows)", "Firefox/121 (Linux)", "Firefox/121 (Windows)"},
         "Firefox",
         "Windows"},
        // unknown families count for none, so they neither win nor break ties
        {"unknown ones", {"-", "Zqxw", "Zqxw", "Chrome/120"}, "Chrome", "Other"},
    };
    for (const auto& c : cases) {
        CVisitorAgents visitor(classifier);
        for (const char* agent : c.agents)
            visitor.AddVisit(agent, "/");
        EXPECT_EQ(visitor.Browser(), c.browser) << c.name;
        EXPECT_EQ(visitor.Os(), c.os) << c.name;
    }
}
