#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "geo/Country.h"

// The columns --classes adds after a row's own, in this order; the country only where a country
// database is open.
inline constexpr std::array<const char*, 4> kClassHeadings = {"Robot", "Browser", "System",
                                                              "Country"};
inline constexpr std::array<const char*, 4> kClassKeys = {"robot", "browser", "system", "country"};
inline constexpr std::size_t kClassColumnsWithoutCountry = 3;

// The columns that follow a row's own.
enum class ClassColumnSet { None, WithoutCountry, WithCountry };

// The first Count class cells of a row, the country as its code; the cells point into the
// texts given and the country.
template <std::size_t Count>
std::array<std::string_view, Count> ClassCellViews(std::string_view robot, std::string_view browser,
                                                   std::string_view system,
                                                   const Country* country) {
    std::array<std::string_view, Count> cells{robot, browser, system};
    if constexpr (Count > kClassColumnsWithoutCountry) {
        if (country)
            cells[3] = country->isoCode;
    }
    return cells;
}

// The same as texts of their own, the country in form.
template <std::size_t Count>
std::array<std::string, Count> ClassCells(std::string_view robot, std::string_view browser,
                                          std::string_view system, const Country* country,
                                          CountryForm form) {
    std::array<std::string, Count> cells;
    const auto views = ClassCellViews<Count>(robot, browser, system, country);
    std::copy(views.begin(), views.end(), cells.begin());
    if constexpr (Count > kClassColumnsWithoutCountry) {
        if (country)
            cells[3] = CountryText(*country, form);
    }
    return cells;
}

// Calls print with the number of class columns of set, not None, as a constant.
template <typename Print> void WithClassColumnCount(ClassColumnSet set, Print print) {
    if (set == ClassColumnSet::WithCountry)
        print(std::integral_constant<std::size_t, kClassHeadings.size()>{});
    else
        print(std::integral_constant<std::size_t, kClassColumnsWithoutCountry>{});
}

// first and then the first Count of rest, as one array of Result.
template <std::size_t Count, typename Result, typename T, std::size_t N, typename U, std::size_t M>
constexpr std::array<Result, N + Count> Joined(const std::array<T, N>& first,
                                               const std::array<U, M>& rest) {
    static_assert(Count <= M);
    std::array<Result, N + Count> joined{};
    for (std::size_t i = 0; i < N; ++i)
        joined[i] = Result(first[i]);
    for (std::size_t i = 0; i < Count; ++i)
        joined[N + i] = Result(rest[i]);
    return joined;
}
