#include "app/common/ClassSources.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "geo/CountryDatabaseFile.h"

CountryDatabase OpenWindowCountryDatabase() {
    const char* named = std::getenv("TALLYVANE_GEO_DB");
    return OpenCountryDatabase(named && *named ? std::optional<std::filesystem::path>(named)
                                               : std::nullopt);
}

ClassSources::ClassSources()
    : agents(DefaultAgentDataSetPath()), countries(OpenWindowCountryDatabase()) {}

std::vector<std::string> ClassSources::Warnings() const {
    std::vector<std::string> warnings;
    if (agents.Warning())
        warnings.push_back(*agents.Warning());
    if (!countries.Warning().empty())
        warnings.push_back(countries.Warning());
    return warnings;
}
