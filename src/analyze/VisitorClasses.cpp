/*
 * Names the verdicts and visit kinds, and classifies one visitor at a time: its agents are
 * gathered between StartVisitor and FinishVisitor, and its country is looked up once per host.
 */
#include "analyze/VisitorClasses.h"

#include <algorithm>

std::string_view RobotVerdictName(RobotVerdict verdict) {
    switch (verdict) {
    case RobotVerdict::Yes:
        return "yes";
    case RobotVerdict::Mixed:
        return "mixed";
    case RobotVerdict::No:
        break;
    }
    // Reached by No and by any value outside the listed cases.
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

void CVisitorClassifier::StartVisitor(std::string_view host) {
    m_host = host;
    m_visitor.Reset();
}

void CVisitorClassifier::AddVisit(std::string_view agent, std::string_view firstPath) {
    m_visitor.AddVisit(agent, firstPath);
}

VisitorClasses CVisitorClassifier::FinishVisitor() {
    return {m_visitor.Robot(), m_visitor.Browser(), m_visitor.Os(), CountryOf(m_host)};
}

const Country* CVisitorClassifier::CountryOf(const std::string& host) {
    if (!m_countries.IsOpen())
        return nullptr;
    // A host with no country is stored as nullptr, so it is not looked up again either.
    const auto [known, added] = m_countryOfHost.try_emplace(host, nullptr);
    if (!added)
        return known->second;
    if (const std::optional<Country> country = m_countries.Find(host)) {
        // Equal countries share one element. A deque keeps earlier elements in place on
        // emplace_back, so pointers already given out stay valid.
        auto same = std::find(m_distinctCountries.begin(), m_distinctCountries.end(), *country);
        known->second = same != m_distinctCountries.end()
                            ? &*same
                            : &m_distinctCountries.emplace_back(*country);
    }
    return known->second;
}
