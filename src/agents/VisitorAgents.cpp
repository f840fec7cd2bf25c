/*
 * Tallies one visitor's visits as they are added. Each agent is classified once, the visit is
 * counted as a robot, unidentified or person visit by the robot rules, and its browser and system
 * families go into small lists in first-seen order. Robot(), Browser() and Os() read these counts,
 * and Reset clears them between visitors.
 */
#include "agents/VisitorAgents.h"

void CVisitorAgents::AddVisit(std::string_view agent, std::string_view firstPath) {
    const AgentClasses& classes = m_classifier.Classify(agent);
    ++m_visits;
    switch (KindOfVisit(agent, classes, firstPath)) {
    case VisitKind::Robot:
        ++m_robotVisits;
        break;
    case VisitKind::Unidentified:
        ++m_unidentifiedVisits;
        break;
    case VisitKind::Person:
        break;
    }
    // Robot and unidentified visits also feed the family tallies, and Count drops kOtherFamily.
    Count(m_browsers, classes.browser.family);
    Count(m_systems, classes.os.family);
}

void CVisitorAgents::Reset() {
    m_visits = m_robotVisits = m_unidentifiedVisits = 0;
    m_browsers.clear();
    m_systems.clear();
}

RobotVerdict CVisitorAgents::Robot() const {
    if (m_robotVisits == 0)
        return RobotVerdict::No;
    // Unidentified visits are in m_visits but not m_robotVisits. With 3 visits of which 2 are
    // robot visits the result is Mixed, and with 2 of 2 it is Yes.
    return m_robotVisits == m_visits ? RobotVerdict::Yes : RobotVerdict::Mixed;
}

void CVisitorAgents::Count(FamilyTally& tally, std::string_view family) {
    if (family == kOtherFamily)
        return;
    for (auto& [known, count] : tally) {
        if (known == family) {
            ++count;
            return;
        }
    }
    tally.emplace_back(family, 1);
}

std::string_view CVisitorAgents::MostFrequent(const FamilyTally& tally) {
    std::string_view best = kOtherFamily;
    std::size_t bestCount = 0;
    for (const auto& [family, count] : tally) {
        // Strict > keeps the first-seen family on a tie: Chrome 2 then Firefox 2 gives Chrome.
        if (count > bestCount) {
            best = family;
            bestCount = count;
        }
    }
    return best;
}
