#pragma once

#include <cstddef>
#include <string_view>

// The columns a terminal gives text: two for an East Asian wide or full-width character, none
// for a combining mark, one for any other character and for a byte that is not UTF-8.
std::size_t DisplayWidth(std::string_view text);
