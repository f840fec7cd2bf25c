#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agents/AgentClassifier.h"
#include "agents/RobotRules.h"

enum class RobotVerdict {
    No,    // none of its visits is a robot visit
    Mixed, // some are
    Yes,   // all are
};

// What the agents of one visitor's visits say of it, gathered visit by visit. Unidentified
// visits are not robot visits: a host with robot and unidentified visits is mixed.
class CVisitorAgents {
public:
    explicit CVisitorAgents(CAgentClassifier& classifier) : m_classifier(classifier) {}

    void AddVisit(std::string_view agent, std::string_view firstPath);
    // Forget the visits added, for the next visitor.
    void Reset();

    RobotVerdict Robot() const;
    // The browser family of most of its visits; ties go to the one seen first. Visits whose
    // browser the data set does not know count for none; "Other" when no visit's is known.
    // The families' texts live as long as the classifier.
    std::string_view Browser() const { return MostFrequent(m_browsers); }
    // The same for the operating system.
    std::string_view Os() const { return MostFrequent(m_systems); }

    std::size_t Visits() const { return m_visits; }
    std::size_t RobotVisits() const { return m_robotVisits; }
    std::size_t UnidentifiedVisits() const { return m_unidentifiedVisits; }

private:
    // Families with their counts, in the order first seen: a visitor has few. The texts are
    // the classifier's.
    using FamilyTally = std::vector<std::pair<std::string_view, std::size_t>>;

    static void Count(FamilyTally& tally, std::string_view family);
    static std::string_view MostFrequent(const FamilyTally& tally);

    CAgentClassifier& m_classifier;
    std::size_t m_visits = 0;
    std::size_t m_robotVisits = 0;
    std::size_t m_unidentifiedVisits = 0;
    FamilyTally m_browsers;
    FamilyTally m_systems;
};
