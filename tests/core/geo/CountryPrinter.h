#pragma once

#include <ostream>

#include "geo/Country.h"

// "DE Germany" in a failed expectation rather than the bytes of the strings.
inline void PrintTo(const Country& country, std::ostream* out) {
    *out << country.isoCode << ' ' << country.englishName;
}
