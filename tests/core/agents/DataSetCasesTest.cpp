// The data set's own test cases, every one of them, through our classifier: they are what the
// patterns were written against, so a difference is a fault in how we read or apply them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "agents/AgentClassifier.h"

namespace {

// The data set and its test files are read from this installed location, so these tests need it to
// be present.
constexpr const char* kInstalled = "/usr/share/uap-core";

class DataSetCases : public testing::Test {
protected:
    // One classifier is built for the whole suite, so the patterns are loaded and compiled once
    // for all three tests; TearDownTestSuite releases it.
    static void SetUpTestSuite() {
        s_classifier =
            std::make_unique<CAgentClassifier>(std::string(kInstalled) + "/regexes.yaml");
    }
    static void TearDownTestSuite() { s_classifier.reset(); }

    // Each case of a test file as "agent: expected" against "agent: ours" where they differ,
    // both made by brief from the classes of the agent.
    template <typename Brief>
    static std::vector<std::string> Differences(const char* file,
                                                const std::vector<const char*>& keys, Brief brief) {
        const YAML::Node cases =
            YAML::LoadFile(std::string(kInstalled) + "/tests/" + file)["test_cases"];
        // Fewer than 100 cases fails, so a missing or emptied test list cannot pass with no
        // differences.
        EXPECT_GT(cases.size(), 100u) << file;
        std::vector<std::string> differences;
        for (const YAML::Node& testCase : cases) {
            const std::string agent = testCase["user_agent_string"].Scalar();
            std::string expected;
            // The expected text has each key's value followed by "|", in key order; for example
            // family Firefox, major 4 and an absent minor and patch give "Firefox|4|||".
            for (const char* key : keys)
                expected += Value(testCase[key]) + "|";
            const std::string ours = brief(s_classifier->Classify(agent));
            if (ours != expected)
                differences.push_back(agent + "\n  expected " + expected + "\n  got      " + ours);
        }
        return differences;
    }

    static inline std::unique_ptr<CAgentClassifier> s_classifier;

private:
    static std::string Value(const YAML::Node& node) {
        // A null or missing key gives an empty string, matching value_or("") in Brief, so an
        // absent value and an empty one compare equal.
        return node.IsScalar() ? node.Scalar() : std::string();
    }
};

// Builds "family|v1|v2|..." in the same shape as the expected text, so the two strings can be
// compared directly; the optionals are passed by reference, not copied.
std::string
Brief(std::initializer_list<std::reference_wrapper<const std::optional<std::string>>> values,
      const std::string& family) {
    std::string text = family + "|";
    for (const std::optional<std::string>& value : values)
        text += value.value_or("") + "|";
    return text;
}

void ExpectNone(const std::vector<std::string>& differences) {
    // Every difference is counted, but only the first is printed, to keep the output short.
    EXPECT_TRUE(differences.empty()) << differences.size() << " differ, the first:\n"
                                     << (differences.empty() ? "" : differences.front());
}

} // namespace

TEST_F(DataSetCases, EveryPatternCompiles) {
    // A warning means the data set could not be read, so the pattern check stops here.
    ASSERT_FALSE(s_classifier->Warning()) << *s_classifier->Warning();
    const std::vector<std::string> errors = s_classifier->CompileErrors();
    EXPECT_TRUE(errors.empty()) << errors.size() << " do not compile, the first: "
                                << (errors.empty() ? "" : errors.front());
}

TEST_F(DataSetCases, Browsers) {
    ExpectNone(Differences("test_ua.yaml", {"family", "major", "minor", "patch"},
                           [](const AgentClasses& c) {
                               const BrowserClass& b = c.browser;
                               return Brief({b.major, b.minor, b.patch}, b.family);
                           }));
}

TEST_F(DataSetCases, OperatingSystems) {
    ExpectNone(
        Differences("test_os.yaml", {"family", "major", "minor", "patch", "patch_minor"},
                    [](const AgentClasses& c) {
                        const OsClass& os = c.os;
                        // Operating systems carry four version parts, matching the four keys after
                        // family, including patch_minor.
                        return Brief({os.major, os.minor, os.patch, os.patchMinor}, os.family);
                    }));
}

TEST_F(DataSetCases, Devices) {
    ExpectNone(
        Differences("test_device.yaml", {"family", "brand", "model"}, [](const AgentClasses& c) {
            const DeviceClass& d = c.device;
            return Brief({d.brand, d.model}, d.family);
        }));
}
