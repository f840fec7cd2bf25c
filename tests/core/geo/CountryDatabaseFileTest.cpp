/*
 * Checks how FindCountryDatabaseFile picks a database among folders, and how OpenCountryDatabase
 * falls back when none is found. The known file names are tried in a fixed order, country before
 * city and one naming scheme before the other. For each name the folders are tried in order, so a
 * better name in a later folder beats a worse one in the first. A folder that bears a known name
 * is passed over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "geo/CountryDatabaseFile.h"
#include "geo/CountryPrinter.h"

namespace {

const std::filesystem::path kTestDatabase = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";

TEST(CountryDatabaseFile, PrefersTheKnownNamesInOrderBeforeTheFolders) {
    const struct {
        const char* what;
        std::vector<std::string> files; // "folder/name", folder 0 or 1
        std::optional<std::string> found;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"another database only", {"0/GeoLite2-ASN.mmdb", "1/other.mmdb"}, std::nullopt},
        {"country before city",
         {"0/GeoLite2-City.mmdb", "1/GeoLite2-Country.mmdb"},
         "1/GeoLite2-Country.mmdb"},
        {"GeoLite2 before DB-IP",
         {"0/dbip-country-lite.mmdb", "1/GeoLite2-City.mmdb"},
         "1/GeoLite2-City.mmdb"},
        {"DB-IP country before city",
         {"0/dbip-city-lite.mmdb", "1/dbip-country-lite.mmdb"},
         "1/dbip-country-lite.mmdb"},
        {"DB-IP city", {"1/dbip-city-lite.mmdb"}, "1/dbip-city-lite.mmdb"},
        {"first folder first",
         {"0/GeoLite2-Country.mmdb", "1/GeoLite2-Country.mmdb"},
         "0/GeoLite2-Country.mmdb"},
        {"a folder by the name",
         {"0/GeoLite2-Country.mmdb/", "1/GeoLite2-City.mmdb"},
         "1/GeoLite2-City.mmdb"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const TempDir dir;
        for (const std::string& file : test.files) {
            std::filesystem::create_directories(dir.File(file).parent_path());
            // A trailing slash makes a folder of that name instead of an empty file.
            if (file.back() != '/')
                WriteBytes(dir.File(file), "");
        }
        const std::string folders[] = {dir.File("0").string(), dir.File("1").string()};
        const std::string_view folderViews[] = {folders[0], folders[1]};
        const std::optional<std::filesystem::path> found = FindCountryDatabaseFile(folderViews);
        if (test.found)
            EXPECT_EQ(found, dir.File(*test.found));
        else
            EXPECT_EQ(found, std::nullopt);
    }
}

TEST(CountryDatabaseFile, OpensTheNamedFileElseTheOneFoundElseNone) {
    const TempDir dir;
    const std::string folder = dir.Path().string();
    const std::string_view folders[] = {folder};

    // With no file named and none found, the database stays closed and gives no warning.
    const CountryDatabase none = OpenCountryDatabase(std::nullopt, folders);
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(none.Warning(), "");

    const std::filesystem::path missing = dir.File("missing.mmdb");
    // A named file that cannot be opened gives a warning that quotes its path and the system's
    // error text.
    const CountryDatabase named = OpenCountryDatabase(missing, folders);
    EXPECT_FALSE(named.IsOpen());
    for (const std::string& part :
         {"'" + missing.string() + "'", std::string("(No such file or directory)")})
        EXPECT_NE(named.Warning().find(part), std::string::npos) << named.Warning();

    // Copying the test database under a known name lets the folder search find and open it.
    std::filesystem::copy_file(kTestDatabase, dir.File("dbip-city-lite.mmdb"));
    const CountryDatabase found = OpenCountryDatabase(std::nullopt, folders);
    EXPECT_EQ(found.Warning(), "");
    EXPECT_EQ(found.Find("198.51.100.1"), (Country{"FR", "France"}));
}

} // namespace
