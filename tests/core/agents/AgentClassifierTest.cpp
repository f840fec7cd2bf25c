#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "agents/AgentClassifier.h"

namespace {

// A small data set with one entry for each way a value is made.
constexpr const char* kRules = R"(user_agent_parsers:
  - regex: '(Broken'
    family_replacement: 'Never'
  - regex: '(Fetch)er/(\d+)\.(\d+)(?:\.(\d+)|)'
  - regex: '(Namoroka|Minefield)/(\d+)\.(\d+)'
    family_replacement: 'Firefox ($1)'
    v2_replacement: '$3b'
  - regex: 'Plain'
    family_replacement: '  Plain Browser '
os_parsers:
  - regex: 'Win(95|98)'
    os_replacement: 'Windows $1'
  - regex: '(Tux) (\d+)(?:\.(\d+)|)'
device_parsers:
  - regex: 'phone ([a-z]+)'
    regex_flag: 'i'
    device_replacement: 'Phone $1'
    brand_replacement: 'Acme'
  - regex: '; *(Tab) ?(\d*);'
    model_replacement: '$2'
)";

std::string Optional(const std::optional<std::string>& value) {
    return value.value_or("-");
}

// "browser major minor patch / os major minor / device brand model", "-" for an absent value.
std::string Brief(const AgentClasses& c) {
    return c.browser.family + " " + Optional(c.browser.major) + " " + Optional(c.browser.minor) +
           " " + Optional(c.browser.patch) + " / " + c.os.family + " " + Optional(c.os.major) +
           " " + Optional(c.os.minor) + " / " + c.device.family + " " + Optional(c.device.brand) +
           " " + Optional(c.device.model);
}

// Sets an environment variable for one test, or unsets it, and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(AgentClassifier, MakesValuesAsTheDataSetSays) {
    TempDir dir;
    WriteBytes(dir.File("regexes.yaml"), kRules);
    CAgentClassifier classifier(dir.File("regexes.yaml").string());
    ASSERT_FALSE(classifier.Warning()) << *classifier.Warning();
    const struct {
        const char* agent;
        const char* brief;
    } cases[] = {
        // groups in order when an entry names no replacement; a group that took no part is absent
        {"Fetcher/1.2.3 (Tux 5.4)", "Fetch 1 2 3 / Tux 5 4 / Other - -"},
        {"Fetcher/1.2 (Tux 5)", "Fetch 1 2 - / Tux 5 - / Other - -"},
        // $n in a replacement, beside groups used as they are
        {"Minefield/4.0 (Win98)", "Firefox (Minefield) 4 0b - / Windows 98 - - / Other - -"},
        // a replacement without groups, trimmed
        {"Plain", "Plain Browser - - - / Other - - / Other - -"},
        // regex_flag 'i'; a brand only from its replacement, the model from the first group
        {"PHONE zed", "Other - - - / Other - - / Phone zed Acme zed"},
        {"x; Tab 7;", "Other - - - / Other - - / Tab - 7"},
        // a replacement that comes out empty gives no value
        {"x; Tab;", "Other - - - / Other - - / Tab - -"},
        // the first entry that matches wins; case matters without the flag
        {"Fetcher/1.0 Minefield/4.0", "Fetch 1 0 - / Other - - / Other - -"},
        {"fetcher/1.0", "Other - - - / Other - - / Other - -"},
        {"", "Other - - - / Other - - / Other - -"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Brief(classifier.Classify(c.agent)), c.brief) << c.agent;
}

TEST(AgentClassifier, NamesAPatternThatDoesNotCompileAndPassesOverIt) {
    TempDir dir;
    WriteBytes(dir.File("regexes.yaml"), kRules);
    CAgentClassifier classifier(dir.File("regexes.yaml").string());
    EXPECT_EQ(classifier.Classify("(Broken").browser.family, "Other");
    const std::vector<std::string> errors = classifier.CompileErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("(Broken: missing closing parenthesis")) << errors[0];
}

TEST(AgentClassifier, ClassifiesEachDistinctAgentOnce) {
    TempDir dir;
    WriteBytes(dir.File("regexes.yaml"), kRules);
    CAgentClassifier classifier(dir.File("regexes.yaml").string());
    const AgentClasses& first = classifier.Classify("Fetcher/1.2");
    EXPECT_EQ(&classifier.Classify(std::string("Fetcher/1.2")), &first);
    classifier.Classify("Plain");
    EXPECT_EQ(classifier.DistinctAgents(), 2u);
}

TEST(AgentClassifier, AFileItCannotUseGivesAWarningAndNoClasses) {
    const struct {
        const char* name;
        std::optional<std::string> content; // none: no file
        const char* reason;
    } cases[] = {
        {"missing", std::nullopt, "No such file or directory"},
        {"not YAML", "user_agent_parsers: [\n  - regex: 'a'\n", "line 2: illegal block entry"},
        {"not a mapping", "- regex: 'a'\n", "it is not a YAML mapping of parser lists"},
        {"a list missing", "user_agent_parsers: []\ndevice_parsers: []\n",
         "it has no list 'os_parsers'"},
        {"an entry without a pattern",
         "user_agent_parsers: [{regex: 'Plain'}]\nos_parsers: []\n"
         "device_parsers: [{regex: 'a'}, {device_replacement: 'b'}]\n",
         "entry 2 of 'device_parsers' has no regex"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("regexes.yaml").string();
        if (c.content)
            WriteBytes(path, *c.content);
        CAgentClassifier classifier(path);
        ASSERT_TRUE(classifier.Warning()) << c.name;
        EXPECT_EQ(*classifier.Warning(),
                  "cannot read the agent data set '" + path + "': " + c.reason)
            << c.name;
        EXPECT_EQ(Brief(classifier.Classify("Plain")), "Other - - - / Other - - / Other - -")
            << c.name;
    }
}

TEST(AgentClassifier, FindsTheDataSetThroughTheEnvironment) {
    const struct {
        const char* value; // null: unset
        const char* path;
    } cases[] = {
        {"/elsewhere/regexes.yaml", "/elsewhere/regexes.yaml"},
        {"", "/usr/share/uap-core/regexes.yaml"},
        {nullptr, "/usr/share/uap-core/regexes.yaml"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment("TALLYVANE_UAP_REGEXES", c.value);
        EXPECT_EQ(DefaultAgentDataSetPath(), c.path) << (c.value ? c.value : "unset");
    }
}
