/*
 * Builds the class columns of a visits window: for each visit the browser and system families that
 * the agent classifier gives and the kind of visit, and with an open country database one country
 * cell that every row shares.
 */
#include "app/visits/VisitClassCells.h"

#include <optional>

#include "agents/RobotRules.h"
#include "analyze/VisitorClasses.h"

VisitClassTable ClassifyVisits(std::span<const VisitRow> visits, const std::string& host,
                               CAgentClassifier& agents, const CountryDatabase& countries) {
    VisitClassTable table{{"Browser", "System", "Robot"}, {}};
    std::string country;
    if (countries.IsOpen()) {
        table.headings.push_back("Country");
        // The host is looked up once, since every visit has the same host; an unknown host leaves
        // the cell empty, and a found one without an English name gives the bare code.
        if (const std::optional<Country> found = countries.Find(host))
            country = found->englishName.empty() ? found->isoCode
                                                 : found->isoCode + " " + found->englishName;
    }
    table.rows.reserve(visits.size());
    for (const VisitRow& visit : visits) {
        const AgentClasses& classes = agents.Classify(visit.agent);
        std::vector<std::string>& cells = table.rows.emplace_back();
        cells = {classes.browser.family, classes.os.family,
                 std::string(VisitKindName(KindOfVisit(visit.agent, classes, visit.request)))};
        // The country cell is added only when its heading was, so each row has one cell per
        // heading.
        if (countries.IsOpen())
            cells.push_back(country);
    }
    return table;
}
