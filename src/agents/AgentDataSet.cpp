#include "agents/AgentDataSet.h"

#include <array>

#include <yaml-cpp/yaml.h>

namespace {

// Field order is the order of the members of BrowserClass, OsClass and DeviceClass.
constexpr std::array<ResultField, 4> kBrowserFields{{
    {"family_replacement", 1},
    {"v1_replacement", 2},
    {"v2_replacement", 3},
    {"v3_replacement", 4},
}};
constexpr std::array<ResultField, 5> kOsFields{{
    {"os_replacement", 1},
    {"os_v1_replacement", 2},
    {"os_v2_replacement", 3},
    {"os_v3_replacement", 4},
    {"os_v4_replacement", 5},
}};
// A device's brand comes only from its replacement; its model defaults to the first group,
// as its family does.
constexpr std::array<ResultField, 3> kDeviceFields{{
    {"device_replacement", 1},
    {"brand_replacement", 0},
    {"model_replacement", 1},
}};

// The text of a scalar member of a mapping; none when there is no such member.
std::optional<std::string> ScalarMember(const YAML::Node& map, const std::string& key) {
    // A missing member of a const node is a node that throws when asked its type.
    const YAML::Node member = map[key];
    if (!member.IsDefined() || !member.IsScalar())
        return std::nullopt;
    return member.Scalar();
}

std::optional<std::string> ReadList(const YAML::Node& root, const char* name, CParserList& list) {
    const YAML::Node entries = root[name];
    if (!entries.IsDefined() || !entries.IsSequence())
        return "it has no list '" + std::string(name) + "'";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const YAML::Node entry = entries[i];
        const std::optional<std::string> regex =
            entry.IsMap() ? ScalarMember(entry, "regex") : std::nullopt;
        if (!regex)
            return "entry " + std::to_string(i + 1) + " of '" + name + "' has no regex";
        const bool caseless = ScalarMember(entry, "regex_flag") == "i";
        std::vector<std::optional<std::string>> replacements;
        for (const ResultField& field : list.Fields())
            replacements.push_back(ScalarMember(entry, std::string(field.replacementKey)));
        list.Add({CLazyRegex(*regex, caseless), std::move(replacements)});
    }
    return std::nullopt;
}

} // namespace

AgentDataSet::AgentDataSet()
    : browsers(kBrowserFields), systems(kOsFields), devices(kDeviceFields) {}

std::optional<std::string> ReadAgentDataSet(std::string_view yaml, AgentDataSet& dataSet) {
    std::optional<std::string> reason;
    try {
        const YAML::Node root = YAML::Load(std::string(yaml));
        if (!root.IsMap())
            reason = "it is not a YAML mapping of parser lists";
        else if (!(reason = ReadList(root, "user_agent_parsers", dataSet.browsers)) &&
                 !(reason = ReadList(root, "os_parsers", dataSet.systems)))
            reason = ReadList(root, "device_parsers", dataSet.devices);
    } catch (const YAML::Exception& error) {
        reason = error.mark.is_null()
                     ? error.msg
                     : "line " + std::to_string(error.mark.line + 1) + ": " + error.msg;
    }
    if (reason)
        dataSet = AgentDataSet();
    return reason;
}
