/*
 * Sorts a visit into robot, unidentified or person from its agent text, its classes and the first
 * path it asked for.
 */
#include "agents/RobotRules.h"

#include <algorithm>

bool IsProgramFamily(std::string_view browserFamily) {
    return std::find(kProgramFamilies.begin(), kProgramFamilies.end(), browserFamily) !=
           kProgramFamilies.end();
}

bool RequestsRobotsTxt(std::string_view firstPath) {
    constexpr std::string_view kRobotsTxt = "/robots.txt";
    // Only the exact path or one followed by a query counts: "/robots.txt?x" does,
    // "/robots.txt.bak" does not.
    return firstPath.starts_with(kRobotsTxt) &&
           (firstPath.size() == kRobotsTxt.size() || firstPath[kRobotsTxt.size()] == '?');
}

bool IsUnidentifiedAgent(std::string_view agent, const AgentClasses& classes) {
    return agent.empty() || agent == "-" ||
           (classes.browser.family == kOtherFamily && classes.os.family == kOtherFamily &&
            classes.device.family == kOtherFamily);
}

VisitKind KindOfVisit(std::string_view agent, const AgentClasses& classes,
                      std::string_view firstPath) {
    // This is checked before the agent, so even an empty agent that asks for robots.txt counts as
    // a robot.
    if (RequestsRobotsTxt(firstPath))
        return VisitKind::Robot;
    if (IsUnidentifiedAgent(agent, classes))
        return VisitKind::Unidentified;
    if (classes.device.family == kSpiderDevice || IsProgramFamily(classes.browser.family))
        return VisitKind::Robot;
    return VisitKind::Person;
}
