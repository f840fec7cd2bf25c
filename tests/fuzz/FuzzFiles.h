/*
 * Lets fuzz targets pass input through real files: one directory per process, made on first call,
 * holding files that are rewritten by name on each call.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// One scratch folder per fuzzing process, for inputs that must pass through files.
inline const std::string& FuzzScratchDir() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/tallyvane-fuzz-XXXXXX";
        // mkdtemp fills the Xs in place, so pattern becomes the path; any failure aborts.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return dir;
}

inline std::string WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzScratchDir() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    return path;
}
