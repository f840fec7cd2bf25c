/*
 * Checks how single visits are sorted into person, robot or unidentified, and that the program
 * families counted as robots are ones the installed user-agent data set really gives. One
 * classifier is built from the data set file before the suite's first test and dropped after its
 * last, so every case shares its parsed patterns. Kind hands KindOfVisit the raw agent, its
 * classification and the first path. Results are compared by name rather than by enum value, so a
 * failure prints readable words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "agents/AgentClassifier.h"
#include "agents/RobotRules.h"

namespace {

class RobotRules : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loading the data set parses the whole pattern file, so it is done once per suite rather
        // than once per test; every test here needs this path to exist on the machine.
        s_classifier = std::make_unique<CAgentClassifier>("/usr/share/uap-core/regexes.yaml");
    }
    // Resetting here frees the classifier when the suite ends instead of keeping it as a static
    // until the program exits.
    static void TearDownTestSuite() { s_classifier.reset(); }

    // The path defaults to the site root, so the agent alone decides the kind; only the robots.txt
    // test passes another path.
    static VisitKind Kind(const std::string& agent, const std::string& path = "/") {
        return KindOfVisit(agent, s_classifier->Classify(agent), path);
    }

    // Inline static, so it needs no separate definition; it is null outside the suite's lifetime,
    // so Kind may only be called from tests of this fixture.
    static inline std::unique_ptr<CAgentClassifier> s_classifier;
};

// Turns a kind into text so that EXPECT_STREQ reports a mismatch as two words; a value outside the
// three named kinds falls through to "?".
const char* Name(VisitKind kind) {
    switch (kind) {
    case VisitKind::Person:
        return "person";
    case VisitKind::Robot:
        return "robot";
    case VisitKind::Unidentified:
        return "unidentified";
    }
    return "?";
}

} // namespace

// Every agent is checked with the default path, so each verdict here comes from the agent text
// alone. Crawlers, monitors and HTTP libraries all count as robots, while an empty, "-" or unknown
// agent stays unidentified.
TEST_F(RobotRules, KindOfAVisitByItsAgent) {
    const struct {
        const char* agent;
        VisitKind kind;
    } cases[] = {
        // crawlers
        {"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
         VisitKind::Robot},
        {"Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)",
         VisitKind::Robot},
        {"Mozilla/5.0 (compatible; AhrefsBot/7.0; +http://ahrefs.com/robot/)", VisitKind::Robot},
        // monitors
        {"Mozilla/5.0+(compatible; UptimeRobot/2.0; http://www.uptimerobot.com/)",
         VisitKind::Robot},
        {"Pingdom.com_bot_version_1.4_(http://www.pingdom.com/)", VisitKind::Robot},
        // libraries and tools
        {"curl/7.88.1", VisitKind::Robot},
        {"Wget/1.21.3", VisitKind::Robot},
        {"python-requests/2.31.0", VisitKind::Robot},
        {"Go-http-client/1.1", VisitKind::Robot},
        {"okhttp/4.9.0", VisitKind::Robot},
        {"Apache-HttpClient/4.5.13 (Java/17.0.2)", VisitKind::Robot},
        {"libwww-perl/6.67", VisitKind::Robot},
        // agents that tell nothing
        {"", VisitKind::Unidentified},
        {"-", VisitKind::Unidentified},
        {"Zqxw", VisitKind::Unidentified},
        // browsers
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Safari/537.36",
         VisitKind::Person},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
         VisitKind::Person},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
         "like Gecko) Version/17.1 Mobile/15E148 Safari/604.1",
         VisitKind::Person},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Name(Kind(c.agent)), Name(c.kind)) << c.agent;
}

// The path turns a visit into a robot visit only when it is exactly /robots.txt, with or without a
// query. That happens even for an agent that tells nothing, while a longer file name or the same
// name in a subdirectory leaves a browser a person.
TEST_F(RobotRules, AskingForRobotsTxtFirstIsARobotVisitWhateverTheAgent) {
    const std::string firefox =
        "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0";
    const struct {
        std::string agent;
        const char* path;
        VisitKind kind;
    } cases[] = {
        {firefox, "/robots.txt", VisitKind::Robot},
        {firefox, "/robots.txt?x=1", VisitKind::Robot},
        {"-", "/robots.txt", VisitKind::Robot},
        {firefox, "/robots.txt.bak", VisitKind::Person},
        {firefox, "/docs/robots.txt", VisitKind::Person},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Name(Kind(c.agent, c.path)), Name(c.kind)) << c.path;
}

// Every program family must be one the data set yields, or it never matches a visit.
TEST_F(RobotRules, EveryProgramFamilyIsOneTheDataSetGives) {
    // There is one sample agent per program family, and the check runs both ways: an agent whose
    // family is not counted as a program fails, and so does a family in kProgramFamilies that no
    // agent here produces.
    const char* agents[] = {
        "AHC/2.1",
        "aihttp/1.0",
        "akka-http/10.2.9",
        "Apache-CXF/3.4.5",
        "Apache-HttpClient/4.5.13",
        "aria2/1.36.0",
        "Axel 2.17.11 (Linux)",
        "axios/1.6.2",
        "fetch libfetch/2.0",
        "Go-http-client/2.0",
        "go-cli 1.2.3",
        "go-resty/2.7.0",
        "Google-HTTP-Java-Client/1.42.3 (gzip)",
        "got/11.8.6",
        "grab",
        "GuzzleHttp/7.8.1",
        "http%20client/1.0",
        "http.rb/5.1.1",
        "Acme-HTTPClient/1.0-beta",
        "HttpMonitor/1.0",
        "insomnia/2023.5.8",
        "Java/17.0.2",
        "Jersey/2.35",
        "JNLP/1.7.0 javaws/11.351.2.10",
        "lftp/4.9.2",
        "libcurl-agent/1.0",
        "libwww-perl/6.67",
        "lua-resty-http/0.17.1 (Lua) ngx_lua/10021",
        "minio-go/v7.0.63 (linux; amd64)",
        "okhttp/4.9.0",
        "OpenBSD ftp",
        "PostmanRuntime/7.36.0",
        "PycURL/7.45.2 libcurl/7.88.1",
        "python-requests/2.31.0",
        "Python/3.11 aiohttp/3.9.1",
        "Python-urllib/3.11",
        "ReactorNetty/1.1.13",
        "reqwest/0.11",
        "scalaj-http/1.0",
        "TLSProber/1.0",
        "unirest-java/3.1.00",
        "unirest-net/1.0",
        "unirest-nodejs/1.0",
        "unirest-php/1.0",
        "unirest-python/1.0",
        "unirest-ruby/1.0",
        "ureq/2.9.1",
        "urlgrabber/4.1.0 yum/4.0",
        "Vert.x-WebClient/4.4.6",
        "Wget/1.21.3",
        "wget2/2.1.0",
        "WinHTTP/1.0",
        "curl/7.88.1",
    };
    // Families are kept in agent order; duplicates do no harm, since the later check only asks
    // whether each program family appears at least once.
    std::vector<std::string> families;
    for (const char* agent : agents) {
        const std::string& family = s_classifier->Classify(agent).browser.family;
        EXPECT_TRUE(IsProgramFamily(family)) << agent << " gives " << family;
        families.push_back(family);
    }
    // This is the second direction: every name in kProgramFamilies must come out of at least one
    // agent above, or that family would never match a real visit.
    for (const std::string_view program : kProgramFamilies)
        EXPECT_TRUE(std::find(families.begin(), families.end(), program) != families.end())
            << "no agent above gives " << program;
}
