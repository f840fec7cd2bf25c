#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "agents/ParserList.h"

// The three parser lists of the agent data set (regexes.yaml), in the data set's order.
struct AgentDataSet {
    AgentDataSet();

    CParserList browsers; // user_agent_parsers: family, major, minor, patch
    CParserList systems;  // os_parsers: family, major, minor, patch, patchMinor
    CParserList devices;  // device_parsers: family, brand, model
};

// Fills dataSet from the YAML text of a data set. The reason, without the file's name, when
// the text is not such a data set; dataSet is then left with no entries at all, so that a
// half-read file does not classify some agents one way and the rest as unknown.
std::optional<std::string> ReadAgentDataSet(std::string_view yaml, AgentDataSet& dataSet);
