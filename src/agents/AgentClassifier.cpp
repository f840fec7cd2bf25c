/*
 * Reads the data set file into three parser lists and classifies each agent text by the first
 * match in the browser, system and device lists, in that order. A read that fails or is cut short
 * leaves an empty data set and a warning, so every agent then gets the default families. Classify
 * caches results by agent text, so ClassifyAnew runs once per distinct text.
 */
#include "agents/AgentClassifier.h"

#include <cstdlib>
#include <initializer_list>

#include "files/FileContent.h"

namespace {

constexpr const char* kInstalledDataSet = "/usr/share/uap-core/regexes.yaml";

// Moves the values of a parser's result into the members they stand for, in field order.
void Take(ResultValues& values, std::string& family,
          std::initializer_list<std::optional<std::string>*> versions) {
    if (values[0])
        family = std::move(*values[0]);
    // values holds one entry per field with the family first, so versions start at index 1: for a
    // browser, values[1..3] go to major, minor and patch, and an absent family keeps kOtherFamily.
    std::size_t i = 1;
    for (std::optional<std::string>* version : versions)
        *version = std::move(values[i++]);
}

} // namespace

std::string DefaultAgentDataSetPath() {
    const char* chosen = std::getenv("TALLYVANE_UAP_REGEXES");
    return chosen && *chosen ? chosen : kInstalledDataSet;
}

CAgentClassifier::CAgentClassifier(const std::string& path) {
    CFileContent file;
    std::optional<std::string> reason = file.Open(path);
    if (!reason) {
        reason = ReadAgentDataSet(file.Text(), m_dataSet);
        // A cut-short file may still parse as valid YAML with fewer entries, so its partial data
        // set is dropped and no agent is classified by half a list.
        if (!reason && file.CutShort()) {
            m_dataSet = AgentDataSet();
            reason = "the file was cut short while it was read";
        }
    }
    if (reason)
        m_warning = "cannot read the agent data set '" + path + "': " + *reason;
}

const AgentClasses& CAgentClassifier::Classify(std::string_view agent) {
    if (const auto known = m_classes.find(agent); known != m_classes.end())
        return known->second;
    // The key is copied into a std::string because the view need not outlive the call; the
    // returned reference stays valid as the map grows, since unordered_map does not move its
    // elements on rehash.
    return m_classes.emplace(std::string(agent), ClassifyAnew(agent)).first->second;
}

AgentClasses CAgentClassifier::ClassifyAnew(std::string_view agent) {
    AgentClasses classes;
    if (auto values = m_dataSet.browsers.FirstMatch(agent)) {
        BrowserClass& b = classes.browser;
        Take(*values, b.family, {&b.major, &b.minor, &b.patch});
    }
    if (auto values = m_dataSet.systems.FirstMatch(agent)) {
        OsClass& os = classes.os;
        Take(*values, os.family, {&os.major, &os.minor, &os.patch, &os.patchMinor});
    }
    if (auto values = m_dataSet.devices.FirstMatch(agent)) {
        DeviceClass& d = classes.device;
        Take(*values, d.family, {&d.brand, &d.model});
    }
    return classes;
}

std::vector<std::string> CAgentClassifier::CompileErrors() {
    std::vector<std::string> errors;
    for (CParserList* list : {&m_dataSet.browsers, &m_dataSet.systems, &m_dataSet.devices}) {
        for (std::string& error : list->CompileErrors())
            errors.push_back(std::move(error));
    }
    return errors;
}
