#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agents/AgentClassifier.h"
#include "geo/CountryDatabase.h"

// How many names each of the rankings keeps.
inline constexpr std::size_t kTopNamesShown = 10;

// A name (a browser, a system, a robot, a country) with one of its counts.
struct NamedCount {
    std::string name;
    std::uint64_t count = 0;

    bool operator==(const NamedCount&) const = default;
};

// A country with the count of people's visits from it.
struct CountryCount {
    Country country;
    std::uint64_t count = 0;

    bool operator==(const CountryCount&) const = default;
};

// Who made a visitor log's visits, counted visit by visit: a visitor's visits may be made by
// a person and a robot alike. The rankings keep at most kTopNamesShown names, largest first;
// equal counts stand in the order first seen in the file.
struct VisitClassOverview {
    std::uint64_t peopleVisits = 0;
    std::uint64_t robotVisits = 0;
    // Neither: no agent, or one the data set does not know.
    std::uint64_t unidentifiedVisits = 0;
    // By people's visits: the browser and system families of their agents.
    std::vector<NamedCount> topBrowsers;
    std::vector<NamedCount> topSystems;
    // By robot visits: a robot is named by its agent's browser family, which for a crawler is
    // the crawler's own ("Googlebot").
    std::vector<NamedCount> topRobots;
    // By people's visits; only with a country database.
    bool hasCountries = false;
    std::vector<CountryCount> topCountries;
};

// Counts the visits of a visitor log as they are read. Each distinct host is looked up once.
class CVisitClassTally {
public:
    CVisitClassTally(CAgentClassifier& agents, const CountryDatabase& countries)
        : m_agents(agents), m_countries(countries) {}

    // The visits that follow are the host's.
    void StartVisitor(const std::string& host);
    void AddVisit(std::string_view agent, std::string_view firstPath);
    VisitClassOverview Take() &&;
    // Forget the visits counted: the file is read again.
    void Restart();

private:
    // Counts by name, kept in the order first seen, so that ties rank in file order.
    class CNameTally {
    public:
        void Add(std::string_view name);
        std::vector<NamedCount> Top() const;

    private:
        std::vector<NamedCount> m_counts;
        std::unordered_map<std::string, std::size_t> m_index;
    };

    CAgentClassifier& m_agents;
    const CountryDatabase& m_countries;
    std::optional<Country> m_country; // the current visitor's
    // Counted by code; a code's country as the database first gave it.
    std::unordered_map<std::string, Country> m_countryOfCode;
    VisitClassOverview m_overview;
    CNameTally m_browsers;
    CNameTally m_systems;
    CNameTally m_robots;
    CNameTally m_countryNames;
};
