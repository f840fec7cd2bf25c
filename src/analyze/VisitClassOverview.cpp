/*
 * Counts who made a visitor log's visits. StartVisitor fixes the current visitor's country, and
 * each AddVisit classifies the agent, adds one to the robot, unidentified or people count, and
 * adds to the name tallies. Take ranks the tallies into the overview. Restart empties every count
 * but keeps the classifier and the database.
 */
#include "analyze/VisitClassOverview.h"

#include <algorithm>

#include "agents/RobotRules.h"

void CVisitClassTally::StartVisitor(const std::string& host) {
    // Cleared first so that a visitor the database does not place does not take the previous
    // visitor's country.
    m_country.reset();
    if (m_countries.IsOpen())
        m_country = m_countries.Find(host);
}

void CVisitClassTally::AddVisit(std::string_view agent, std::string_view firstPath) {
    const AgentClasses& classes = m_agents.Classify(agent);
    switch (KindOfVisit(agent, classes, firstPath)) {
    case VisitKind::Robot:
        ++m_overview.robotVisits;
        m_robots.Add(classes.browser.family);
        break;
    case VisitKind::Unidentified:
        ++m_overview.unidentifiedVisits;
        break;
    case VisitKind::Person:
        ++m_overview.peopleVisits;
        m_browsers.Add(classes.browser.family);
        m_systems.Add(classes.os.family);
        if (m_country) {
            m_countryNames.Add(m_country->isoCode);
            // The code is both the ranked name and this key, so Take finds the country of every
            // ranked code.
            m_countryOfCode.try_emplace(m_country->isoCode, *m_country);
        }
        break;
    }
}

void CVisitClassTally::Restart() {
    m_country.reset();
    m_countryOfCode.clear();
    m_overview = {};
    m_browsers = {};
    m_systems = {};
    m_robots = {};
    m_countryNames = {};
}

VisitClassOverview CVisitClassTally::Take() && {
    m_overview.topBrowsers = m_browsers.Top();
    m_overview.topSystems = m_systems.Top();
    m_overview.topRobots = m_robots.Top();
    m_overview.hasCountries = m_countries.IsOpen();
    for (const NamedCount& code : m_countryNames.Top())
        m_overview.topCountries.push_back({m_countryOfCode.at(code.name), code.count});
    return std::move(m_overview);
}

void CVisitClassTally::CNameTally::Add(std::string_view name) {
    // A new name gets the next position in m_counts: Add("A"), Add("B"), Add("A") leaves {A 2, B
    // 1}.
    const auto [at, added] = m_index.try_emplace(std::string(name), m_counts.size());
    if (added)
        m_counts.push_back({std::string(name), 0});
    ++m_counts[at->second].count;
}

std::vector<NamedCount> CVisitClassTally::CNameTally::Top() const {
    std::vector<NamedCount> top = m_counts;
    // stable_sort keeps first-seen order among equal counts: A 1, B 3, C 1 ranks as B, A, C.
    std::stable_sort(top.begin(), top.end(),
                     [](const NamedCount& a, const NamedCount& b) { return a.count > b.count; });
    if (top.size() > kTopNamesShown)
        top.resize(kTopNamesShown);
    return top;
}
