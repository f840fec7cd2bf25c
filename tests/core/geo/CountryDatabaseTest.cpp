/*
 * Checks CountryDatabase, which opens a country database file and maps address text to an ISO code
 * and English name. Find answers only for a plain IPv4 or IPv6 address that has a country entry.
 * It gives nothing for names, padded text, ports, brackets or addresses without an entry. A closed
 * or damaged database also gives nothing, and a file that cannot be read leaves a warning instead
 * of throwing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "TestFiles.h"
#include "geo/CountryDatabase.h"
#include "geo/CountryPrinter.h"

namespace {

// Made by tests/data/geo/make-test-db.pl from documentation ranges.
const std::filesystem::path kTestDatabase = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";

// Hosts that test-country.mmdb places in a country.
const std::string kHostsWithCountry[] = {"192.0.2.1", "198.51.100.255", "2001:db8:1::5",
                                         "::ffff:192.0.2.7"};

TEST(CountryDatabase, GivesTheCountryOfAddressesOnly) {
    const CountryDatabase database(kTestDatabase);
    ASSERT_TRUE(database.IsOpen());
    EXPECT_EQ(database.Warning(), "");
    const struct {
        std::string host;
        std::optional<Country> country;
    } cases[] = {
        {"192.0.2.1", Country{"DE", "Germany"}},
        {"198.51.100.255", Country{"FR", "France"}},
        {"2001:db8:1::5", Country{"JP", "Japan"}},
        // Mapped addresses are looked up as IPv4: the file does not map ::ffff:0:0/96.
        {"::ffff:192.0.2.7", Country{"DE", "Germany"}},
        {"::ffff:c000:207", Country{"DE", "Germany"}},
        {"example.com", std::nullopt},
        {"localhost", std::nullopt},
        {"10.0.0.1", std::nullopt},
        {"192.168.1.1", std::nullopt},
        {"fe80::1", std::nullopt},
        {"203.0.113.5", std::nullopt}, // a registered country only
        {"203.0.113.200", std::nullopt},
        {"2001:db9::1", std::nullopt},
        {"", std::nullopt},
        {"192.0.2", std::nullopt},
        {"192.0.2.1:80", std::nullopt},
        {"[2001:db8::1]", std::nullopt},
        {" 192.0.2.1", std::nullopt},
        {"192.0.2.1\n", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.host);
        EXPECT_EQ(database.Find(test.host), test.country);
    }
}

TEST(CountryDatabase, NoDatabaseGivesNoCountryAndNoWarning) {
    const CountryDatabase none;
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(none.Warning(), "");
    // A default-built database is closed, and Find gives nothing even for hosts the test file
    // maps.
    for (const std::string& host : kHostsWithCountry)
        EXPECT_EQ(none.Find(host), std::nullopt) << host;
}

TEST(CountryDatabase, MovedStillFinds) {
    CountryDatabase opened(kTestDatabase);
    CountryDatabase moved = std::move(opened);
    EXPECT_EQ(moved.Find("192.0.2.1"), (Country{"DE", "Germany"}));
    // Move-assigning back into the moved-from object must leave it usable with the handle it
    // receives.
    opened = std::move(moved);
    EXPECT_EQ(opened.Find("2001:db8::1"), (Country{"JP", "Japan"}));
}

// The search tree never has sixteen zero bytes in a row (no record is zero), so the first such
// run is the separator before the data section, which ends where the metadata begins.
std::string WithDataSectionOverwritten(std::string bytes) {
    // The data section is filled with 0xFF from just past the 16-byte separator up to the metadata
    // marker, leaving the tree and the metadata intact. If either mark is missing or they are out
    // of order, it throws, so a changed test file fails loudly instead of damaging the wrong
    // bytes.
    const std::size_t separator = bytes.find(std::string(16, '\0'));
    const std::size_t metadata = bytes.rfind("\xAB\xCD\xEFMaxMind.com");
    if (separator == std::string::npos || metadata == std::string::npos || separator > metadata)
        throw std::runtime_error("test-country.mmdb is not laid out as expected");
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(separator + 16),
              bytes.begin() + static_cast<std::ptrdiff_t>(metadata), '\xFF');
    return bytes;
}

TEST(CountryDatabase, DamagedFileGivesAWarningOrNothingButNeverFails) {
    const std::string intact = ReadBytes(kTestDatabase);
    const struct {
        const char* damage;
        std::function<std::string()> bytes;
        // Damage past the metadata goes unnoticed until a lookup reads it.
        bool opens;
    } cases[] = {
        {"cut short", [&] { return intact.substr(0, intact.size() / 2); }, false},
        {"empty", [] { return std::string(); }, false},
        {"not a database", [] { return std::string("GeoLite2-Country.mmdb\n"); }, false},
        {"data section overwritten", [&] { return WithDataSectionOverwritten(intact); }, true},
    };
    // Each damaged copy is written under a name the search would pick, and construction must not
    // throw. A truncated, empty or foreign file fails on open with a warning that begins with its
    // quoted path. An overwritten data section opens cleanly and fails only at lookup. In every
    // case no host gets a country.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.damage);
        const TempDir dir;
        const std::filesystem::path file = dir.File("GeoLite2-Country.mmdb");
        WriteBytes(file, test.bytes());
        std::optional<CountryDatabase> database;
        ASSERT_NO_THROW(database.emplace(file));
        EXPECT_EQ(database->IsOpen(), test.opens);
        if (test.opens) {
            EXPECT_EQ(database->Warning(), "");
        } else {
            EXPECT_EQ(database->Warning().rfind(
                          "cannot read country database '" + file.string() + "': ", 0),
                      0u)
                << database->Warning();
        }
        for (const std::string& host : kHostsWithCountry)
            EXPECT_EQ(database->Find(host), std::nullopt) << host;
    }
}

} // namespace
