// Every agent of the data set's own tests, through each parser list both ways: the set that
// skips patterns must give what trying every pattern in turn gives, captures and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "agents/AgentDataSet.h"
#include "files/FileContent.h"

namespace {

constexpr const char* kInstalled = "/usr/share/uap-core";

// Agents from all three test files are used, so each parser list is also checked against agents
// meant for the other lists.
std::vector<std::string> TestAgents() {
    std::vector<std::string> agents;
    for (const char* file : {"test_ua.yaml", "test_os.yaml", "test_device.yaml"}) {
        const YAML::Node cases =
            YAML::LoadFile(std::string(kInstalled) + "/tests/" + file)["test_cases"];
        for (const YAML::Node& testCase : cases)
            agents.push_back(testCase["user_agent_string"].Scalar());
    }
    return agents;
}

// Captures are quoted so an empty capture ('') stays distinct from one that took no part (-), and
// "none" means no pattern matched.
std::string Shown(const std::optional<ResultValues>& values) {
    if (!values)
        return "none";
    std::string text;
    for (const std::optional<std::string>& value : *values)
        text += (value ? "'" + *value + "'" : "-") + " ";
    return text;
}

TEST(DataSetSetAgreement, SetFindsTheFirstMatchInOrder) {
    CFileContent file;
    ASSERT_FALSE(file.Open(std::string(kInstalled) + "/regexes.yaml"));
    AgentDataSet dataSet;
    // As with Open above, a false result means the data set was read without error.
    ASSERT_FALSE(ReadAgentDataSet(file.Text(), dataSet));
    const std::vector<std::string> agents = TestAgents();
    ASSERT_GT(agents.size(), 1000u);
    for (CParserList* list : {&dataSet.browsers, &dataSet.systems, &dataSet.devices}) {
        std::size_t differences = 0;
        for (const std::string& agent : agents) {
            const std::string fast = Shown(list->FirstMatch(agent));
            const std::string inOrder = Shown(list->FirstMatchInOrder(agent));
            // Every difference is counted, but only the first three for each list are reported in
            // detail.
            if (fast != inOrder && ++differences <= 3)
                ADD_FAILURE() << agent << "\n  set      " << fast << "\n  in order " << inOrder;
        }
        EXPECT_EQ(differences, 0u) << list->Size() << " patterns";
    }
}

} // namespace
