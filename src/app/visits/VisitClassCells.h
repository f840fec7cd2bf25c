#pragma once

#include <span>
#include <string>
#include <vector>

#include "agents/AgentClassifier.h"
#include "analyze/HostVisits.h"
#include "geo/CountryDatabase.h"

// What the visits window shows after a visit's own columns: who made each visit.
struct VisitClassTable {
    // Browser, System, Robot and, with a country database, Country.
    std::vector<const char*> headings;
    // One for each visit, one cell for each heading.
    std::vector<std::vector<std::string>> rows;
};

// The browser and system families of each visit's agent, the kind of its maker ("robot",
// "person", "unidentified") and, with a database, the country of host ("DE Germany"), the
// same for all of its visits.
VisitClassTable ClassifyVisits(std::span<const VisitRow> visits, const std::string& host,
                               CAgentClassifier& agents, const CountryDatabase& countries);
