#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "agents/VisitorAgents.h"
#include "geo/CountryDatabase.h"
#include "xml/XmlCursor.h"

// Who one visitor is, as its agents, first requests and address tell. The texts point into the
// CVisitorClassifier that made them: a log has few families and countries, and many visitors.
struct VisitorClasses {
    RobotVerdict robot = RobotVerdict::No;
    std::string_view browser = kOtherFamily;
    std::string_view system = kOtherFamily;
    const Country* country = nullptr; // none without a database, or where it has none
};

// "yes", "mixed" or "no".
std::string_view RobotVerdictName(RobotVerdict verdict);
// "robot", "person" or "unidentified".
std::string_view VisitKindName(VisitKind kind);

// Tells the classes of the visitors of a visitor log, one visitor element after another. Each
// distinct agent is classified once (by the agent classifier) and each distinct host looked up
// once; it must outlive the VisitorClasses it gives.
class CVisitorClassifier {
public:
    CVisitorClassifier(CAgentClassifier& agents, const CountryDatabase& countries)
        : m_agents(agents), m_countries(countries) {}
    CVisitorClassifier(const CVisitorClassifier&) = delete;
    CVisitorClassifier& operator=(const CVisitorClassifier&) = delete;

    // The cursor stands on a visitor element whose visits are loaded with their requests and
    // agents; it is left as it was.
    VisitorClasses Classify(CXmlCursor& cursor);
    // Where the database places host; nothing without one.
    const Country* CountryOf(const std::string& host);

private:
    std::string_view Kept(std::string_view family);

    CAgentClassifier& m_agents;
    const CountryDatabase& m_countries;
    std::unordered_set<std::string> m_families;
    std::deque<Country> m_distinctCountries;
    std::unordered_map<std::string, const Country*> m_countryOfHost;
};
