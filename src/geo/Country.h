#pragma once

#include <string>

// A country as a country database gives it: "DE", "Germany".
struct Country {
    std::string isoCode;
    // Empty where the database has no English name; the code then stands for it.
    std::string englishName;

    bool operator==(const Country&) const = default;
};

// A table shows a country's name beside its code, as few know every code; CSV and JSON keep the
// code alone, for scripts.
enum class CountryForm { Code, CodeAndName };

// "DE" or "DE Germany".
inline std::string CountryText(const Country& country, CountryForm form) {
    if (form == CountryForm::Code || country.englishName.empty())
        return country.isoCode;
    return country.isoCode + " " + country.englishName;
}
