#pragma once

#include <string>

// A country as a country database gives it: "DE", "Germany".
struct Country {
    std::string isoCode;
    // Empty where the database has no English name; the code then stands for it.
    std::string englishName;

    bool operator==(const Country&) const = default;
};
