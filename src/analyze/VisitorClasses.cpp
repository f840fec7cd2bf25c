#include "analyze/VisitorClasses.h"

#include <algorithm>

#include "analyze/ChildText.h"

std::string_view RobotVerdictName(RobotVerdict verdict) {
    switch (verdict) {
    case RobotVerdict::Yes:
        return "yes";
    case RobotVerdict::Mixed:
        return "mixed";
    case RobotVerdict::No:
        break;
    }
    return "no";
}

std::string_view VisitKindName(VisitKind kind) {
    switch (kind) {
    case VisitKind::Robot:
        return "robot";
    case VisitKind::Unidentified:
        return "unidentified";
    case VisitKind::Person:
        break;
    }
    return "person";
}

VisitorClasses CVisitorClassifier::Classify(CXmlCursor& cursor) {
    CVisitorAgents agents(m_agents);
    const std::string host = cursor.GetAttribute("host");
    // The caller reads the visitor on from where it stood.
    const CXmlCursor::Position onVisitor = cursor.GetPosition();
    cursor.StepInto();
    while (cursor.FindElement("visits")) {
        cursor.StepInto();
        while (cursor.FindElement("visit")) {
            cursor.StepInto();
            const CXmlCursor::Position start = cursor.GetPosition();
            const std::string request = ChildText(cursor, start, "request");
            const std::string agent = ChildText(cursor, start, "agent");
            agents.AddVisit(agent, request);
            cursor.SetPosition(start);
            cursor.StepOut();
        }
        cursor.StepOut();
    }
    cursor.SetPosition(onVisitor);
    return {agents.Robot(), Kept(agents.Browser()), Kept(agents.Os()), CountryOf(host)};
}

const Country* CVisitorClassifier::CountryOf(const std::string& host) {
    if (!m_countries.IsOpen())
        return nullptr;
    const auto [known, added] = m_countryOfHost.try_emplace(host, nullptr);
    if (!added)
        return known->second;
    if (const std::optional<Country> country = m_countries.Find(host)) {
        auto same = std::find(m_distinctCountries.begin(), m_distinctCountries.end(), *country);
        known->second = same != m_distinctCountries.end()
                            ? &*same
                            : &m_distinctCountries.emplace_back(*country);
    }
    return known->second;
}

std::string_view CVisitorClassifier::Kept(std::string_view family) {
    return *m_families.emplace(family).first;
}
