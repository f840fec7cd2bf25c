#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agents/AgentClasses.h"
#include "agents/AgentDataSet.h"

// Where the agent data set is read from: the file TALLYVANE_UAP_REGEXES names when it is set
// and not empty, else the one the uap-core package installs.
std::string DefaultAgentDataSetPath();

// Tells browser, operating system and device of agent texts by the agent data set. Each
// distinct text is classified once: a log repeats the same few agents on most of its lines.
// Not for use from several threads at once (patterns compile, and the cache grows, as agents
// come).
class CAgentClassifier {
public:
    // Reads the data set at path. A file that cannot be read leaves a classifier that knows no
    // agent, with a Warning() that says why.
    explicit CAgentClassifier(const std::string& path);

    // "cannot read the agent data set 'path': reason", when it could not be read.
    const std::optional<std::string>& Warning() const { return m_warning; }
    const AgentClasses& Classify(std::string_view agent);
    std::size_t DistinctAgents() const { return m_classes.size(); }
    // Compiles every pattern of the data set; "pattern: reason" for each that does not.
    std::vector<std::string> CompileErrors();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    AgentClasses ClassifyAnew(std::string_view agent);

    AgentDataSet m_dataSet;
    std::optional<std::string> m_warning;
    std::unordered_map<std::string, AgentClasses, TextHash, std::equal_to<>> m_classes;
};
