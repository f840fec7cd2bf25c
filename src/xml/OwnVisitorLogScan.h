#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The first request of a visit, its texts decoded.
struct ScannedVisit {
    std::string date;
    std::string method;
    std::string request;
    std::string httpVersion;
    std::int32_t status = 0;
    std::string referrer;
    std::string agent;
};

// What a visitor log holds, handed over as it is scanned.
struct ScannedVisitorLog {
    std::int64_t totalVisits = 0, totalPages = 0, totalKB = 0;
    // A visitor with its counts; returns the number its visits are then given with.
    std::function<std::size_t(std::string_view host, std::int64_t visits, std::int64_t pages,
                              std::int64_t bytes)>
        onVisitor;
    // A visit of visitor n.
    std::function<void(std::size_t n, const ScannedVisit& visit)> onVisit;
};

// Up to size bytes of a file into out, 0 at its end.
using ChunkReader = std::function<std::size_t(char* out, std::size_t size)>;

// Reads a visitor log in the exact form this program writes it (one line, elements in their
// order, its own escapes), as fast as the bytes can be looked at once and piece by piece: an
// update need not build a document of the whole file, nor hold it. False at the first byte that
// form does not allow (a file written or edited elsewhere), which the caller then reads the
// general way; what was handed over until then is to be thrown away.
bool ScanOwnVisitorLog(const ChunkReader& read, ScannedVisitorLog& log);

// The same for the file at path; false also when it cannot be opened or read, which the general
// reader then reports.
bool ScanOwnVisitorLogFile(const std::string& path, ScannedVisitorLog& log);
