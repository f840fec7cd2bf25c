#pragma once

#include <cstdint>
#include <string>

// 1000000 as "1,000,000".
std::string WithThousandsSeparators(std::int64_t n);
