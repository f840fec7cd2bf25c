#include "geo/CountryDatabaseFile.h"

#include <system_error>

namespace {

// Only these, in this order: a country file is smaller than a city one and says all we ask, and
// another *.mmdb may hold no countries at all (GeoLite2-ASN.mmdb sits in the same folder), which
// would quietly leave every host without one.
constexpr std::array<std::string_view, 4> kCountryDatabaseNames{
    "GeoLite2-Country.mmdb", "GeoLite2-City.mmdb", "dbip-country-lite.mmdb", "dbip-city-lite.mmdb"};

} // namespace

std::optional<std::filesystem::path>
FindCountryDatabaseFile(std::span<const std::string_view> folders) {
    for (const std::string_view name : kCountryDatabaseNames)
        for (const std::string_view folder : folders) {
            std::filesystem::path file = std::filesystem::path(folder) / name;
            std::error_code unreadableFolder;
            if (std::filesystem::is_regular_file(file, unreadableFolder))
                return file;
        }
    return std::nullopt;
}

CountryDatabase OpenCountryDatabase(const std::optional<std::filesystem::path>& named,
                                    std::span<const std::string_view> folders) {
    if (named)
        return CountryDatabase(*named);
    if (const std::optional<std::filesystem::path> found = FindCountryDatabaseFile(folders))
        return CountryDatabase(*found);
    return {};
}
