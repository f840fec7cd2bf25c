/*
 * Writes a byte count with one decimal in units of 1024, from KB up to EB; counts under 1024 print
 * whole.
 */
#include "report/ByteSize.h"

#include <array>
#include <cstdio>

std::string ShortByteSize(std::uint64_t bytes) {
    static constexpr std::array<const char*, 6> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    double size = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1023.96 KB would print as 1024.0 KB: it is 1.0 MB.
    while (size >= 1023.95 && unit + 1 < kUnits.size()) {
        size /= 1024;
        ++unit;
    }
    char text[32];
    // The largest count, 2^64-1, prints as "16.0 EB", well inside the buffer.
    std::snprintf(text, sizeof text, "%.1f %s", size, kUnits[unit]);
    return text;
}
