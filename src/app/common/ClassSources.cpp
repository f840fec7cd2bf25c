/*
 * Finds the country database file the windows use and builds the agent and country classifiers
 * from it, collecting why either could not be read.
 */
#include "app/common/ClassSources.h"

#include <cstdlib>

#include "app/options/ConversionChoices.h"
#include "geo/CountryDatabaseFile.h"

std::optional<std::filesystem::path> WindowCountryDatabaseFile() {
    const std::string chosen = RememberedConversionChoices().strCountryDatabase;
    // An empty choice means none was made in Options, so the environment is asked next.
    if (!chosen.empty())
        return chosen;
    // How the tests, and a user without the Options window, name one.
    const char* named = std::getenv("TALLYVANE_GEO_DB");
    // A variable that is set but empty counts as unset.
    if (named && *named)
        return named;
    return std::nullopt;
}

ClassSources::ClassSources(const std::optional<std::filesystem::path>& countryDatabase)
    : agents(DefaultAgentDataSetPath()), countries(OpenCountryDatabase(countryDatabase)) {}

std::vector<std::string> ClassSources::Warnings() const {
    std::vector<std::string> warnings;
    if (agents.Warning())
        warnings.push_back(*agents.Warning());
    if (!countries.Warning().empty())
        warnings.push_back(countries.Warning());
    return warnings;
}
