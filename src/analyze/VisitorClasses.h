#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "agents/VisitorAgents.h"
#include "geo/CountryDatabase.h"

// Who one visitor is, as its agents, first requests and address tell. The texts point into the
// CVisitorClassifier that made them and its agent classifier: a log has few families and
// countries, and many visitors.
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

// Tells the classes of the visitors of a visitor log, one visitor after another. Each
// distinct agent is classified once (by the agent classifier) and each distinct host looked up
// once; it must outlive the VisitorClasses it gives.
class CVisitorClassifier {
public:
    CVisitorClassifier(CAgentClassifier& agents, const CountryDatabase& countries)
        : m_countries(countries), m_visitor(agents) {}
    CVisitorClassifier(const CVisitorClassifier&) = delete;
    CVisitorClassifier& operator=(const CVisitorClassifier&) = delete;

    // The visits that follow, up to FinishVisitor, are host's.
    void StartVisitor(std::string_view host);
    void AddVisit(std::string_view agent, std::string_view firstPath);
    VisitorClasses FinishVisitor();
    // Where the database places host; nothing without one.
    const Country* CountryOf(const std::string& host);

private:
    const CountryDatabase& m_countries;
    std::string m_host;
    CVisitorAgents m_visitor;
    std::deque<Country> m_distinctCountries;
    std::unordered_map<std::string, const Country*> m_countryOfHost;
};
