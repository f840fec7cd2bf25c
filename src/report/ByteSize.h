#pragma once

#include <cstdint>
#include <string>

// bytes in the largest unit of 1024 that leaves at least 1, one decimal: "5.6 GB", "512 bytes".
std::string ShortByteSize(std::uint64_t bytes);
