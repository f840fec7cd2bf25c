#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "geo/Country.h"

class MaxMindFile;

// A country database (GeoLite2 Country or City, DB-IP lite: MaxMind DB files) for finding where
// a visitor's host is. A lookup reads the mapped file and allocates only the country it returns;
// one database serves every thread.
class CountryDatabase {
public:
    // No database: no host has a country.
    CountryDatabase();
    // A file that cannot be used leaves no database, and a warning that says why.
    explicit CountryDatabase(const std::filesystem::path& file);
    ~CountryDatabase();
    CountryDatabase(CountryDatabase&&) noexcept;
    CountryDatabase& operator=(CountryDatabase&&) noexcept;

    bool IsOpen() const { return m_file != nullptr; }
    // Empty unless the file could not be used: a sentence that names the file and the reason.
    const std::string& Warning() const { return m_warning; }

    // The country of a host that is an IPv4 or IPv6 address, where the database places it.
    // Nothing for a host name (never resolved), an address the database has no country for, or
    // a record it cannot read.
    std::optional<Country> Find(std::string_view host) const;

private:
    std::unique_ptr<const MaxMindFile> m_file;
    std::string m_warning;
};
