/*
 * Registers --classes and --geo-db, and builds the agent classifier, country database and class
 * tally they ask for, printing a warning for data that cannot be read while the command still goes
 * on.
 */
#include "cli/ClassOptions.h"

#include "cli/CliMessages.h"
#include "geo/CountryDatabaseFile.h"

void AddClassesOptions(CLI::App& command, ClassesRequest& request, const std::string& shown) {
    command.add_flag("--classes", request.classes, shown);
    command
        .add_option("--geo-db", request.countryDatabase,
                    "Country database (MaxMind DB) for the country column of --classes; "
                    "without it one in /usr/share/GeoIP or /var/lib/GeoIP is used, if any")
        ->type_name("FILE");
}

CWarnedAgentClassifier::CWarnedAgentClassifier() : CAgentClassifier(DefaultAgentDataSetPath()) {
    if (Warning())
        PrintWarning(*Warning());
}

CountryDatabase OpenWarnedCountryDatabase(const ClassesRequest& request) {
    CountryDatabase database = OpenCountryDatabase(request.countryDatabase);
    if (!database.Warning().empty())
        PrintWarning(database.Warning());
    return database;
}

CRequestedClassTally::CRequestedClassTally(const ClassesRequest& request) {
    if (!request.classes)
        return;
    // Without --classes nothing is opened and Get stays null; the classifier and country database
    // are set before the tally because it is built from them.
    m_agents.emplace();
    m_countries = OpenWarnedCountryDatabase(request);
    m_tally.emplace(*m_agents, m_countries);
}
