#pragma once

#include <string>
#include <vector>

#include "agents/AgentClassifier.h"
#include "geo/CountryDatabase.h"

// What the windows tell visitors' classes by: the agent data set (the installed one, or the
// file TALLYVANE_UAP_REGEXES names) and a country database (the file TALLYVANE_GEO_DB names,
// else one in the usual folders, else none). Made on the thread that uses it: neither may be
// shared with the interface thread while that thread works.
struct ClassSources {
    ClassSources();

    CAgentClassifier agents;
    CountryDatabase countries;

    // Why either could not be read, each naming its file; empty when both could, or when there
    // is no country database at all.
    std::vector<std::string> Warnings() const;
};

// The country database alone, as ClassSources opens it.
CountryDatabase OpenWindowCountryDatabase();
