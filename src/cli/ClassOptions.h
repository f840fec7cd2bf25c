#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "agents/AgentClassifier.h"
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
