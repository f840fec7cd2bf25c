#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "geo/CountryDatabase.h"

// Where country databases are put: the folder of the distributions' packaged databases and the
// one geoipupdate writes to.
inline constexpr std::array<std::string_view, 2> kUsualCountryDatabaseFolders{"/usr/share/GeoIP",
                                                                              "/var/lib/GeoIP"};

// The first country database found in folders, or nothing.
std::optional<std::filesystem::path>
FindCountryDatabaseFile(std::span<const std::string_view> folders = kUsualCountryDatabaseFolders);

// The database in the file named (as on the command line), else in the first file found in
// folders. Neither: no database, and no warning, as most sites have none.
CountryDatabase
OpenCountryDatabase(const std::optional<std::filesystem::path>& named,
                    std::span<const std::string_view> folders = kUsualCountryDatabaseFolders);
