#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "agents/AgentClassifier.h"
#include "geo/CountryDatabase.h"

// The country database file the windows use: the one chosen in Options, else the one
// TALLYVANE_GEO_DB names; nothing for the usual folders. Asked as a window opens, so that it
// keeps to the database it began with whatever Options is given while it reads.
std::optional<std::filesystem::path> WindowCountryDatabaseFile();

// What the windows tell visitors' classes by: the agent data set (the installed one, or the
// file TALLYVANE_UAP_REGEXES names) and a country database (the file named, else one in the
// usual folders, else none). Made on the thread that uses it: neither may be shared with the
// interface thread while that thread works.
struct ClassSources {
    // countryDatabase as WindowCountryDatabaseFile gives it.
    explicit ClassSources(const std::optional<std::filesystem::path>& countryDatabase);

    CAgentClassifier agents;
    CountryDatabase countries;

    // Why either could not be read, each naming its file; empty when both could, or when there
    // is no country database at all.
    std::vector<std::string> Warnings() const;
};
