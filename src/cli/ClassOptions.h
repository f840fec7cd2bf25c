#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "agents/AgentClassifier.h"
#include "analyze/VisitClassOverview.h"
#include "geo/CountryDatabase.h"

// What --classes and --geo-db ask for.
struct ClassesRequest {
    bool classes = false;
    std::optional<std::filesystem::path> countryDatabase; // --geo-db; else the usual places
};

// Adds --classes, with what it adds described by shown, and --geo-db to command.
void AddClassesOptions(CLI::App& command, ClassesRequest& request, const std::string& shown);

// The classifier of the installed agent data set; a warning on standard error when it cannot be
// read, as the rest of the output is still worth having.
class CWarnedAgentClassifier : public CAgentClassifier {
public:
    CWarnedAgentClassifier();
};

// The country database asked for or found; a warning on standard error when it cannot be used.
CountryDatabase OpenWarnedCountryDatabase(const ClassesRequest& request);

// The tally of who made the visits when --classes asks for it, with what it tells them by; the
// warnings as above. It costs about the time of reading the file again, so it is only made then.
class CRequestedClassTally {
public:
    explicit CRequestedClassTally(const ClassesRequest& request);
    CRequestedClassTally(const CRequestedClassTally&) = delete;
    CRequestedClassTally& operator=(const CRequestedClassTally&) = delete;

    // Nothing without --classes.
    CVisitClassTally* Get() { return m_tally ? &*m_tally : nullptr; }

private:
    std::optional<CWarnedAgentClassifier> m_agents;
    CountryDatabase m_countries;
    std::optional<CVisitClassTally> m_tally;
};
