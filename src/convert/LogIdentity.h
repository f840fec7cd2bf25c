#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/ReadingPosition.h"
#include "text/TextHash.h"

// A log known by its first lines, which stay what they are when logrotate renames or compresses
// the file, and change when the file is truncated and written anew.
class CLogIdentity {
public:
    // How much of a log's start makes its identity: enough lines to hold dates to the second
    // and addresses, so that no two logs of a site share it.
    static constexpr std::int64_t kBytes = 4096;

    explicit CLogIdentity(std::int64_t limit = kBytes) : m_limit(limit) {}

    // Adds a line (its text, its length, which a line too long to hold exceeds, and the length
    // of its end) until the identity covers its limit.
    void AddLine(std::string_view line, std::int64_t length, std::int64_t terminator) {
        if (IsComplete())
            return;
        if (m_bytes == 0)
            m_firstLine = line.substr(0, kFirstLineShown);
        m_hash.Add(line);
        m_hash.Add(length);
        m_hash.Add(terminator);
        m_bytes += length + terminator;
    }
    bool IsComplete() const { return m_bytes >= m_limit; }
    std::int64_t Bytes() const { return m_bytes; }
    std::string Hash() const { return m_hash.Text(); }
    const std::string& FirstLine() const { return m_firstLine; }

private:
    static constexpr std::size_t kFirstLineShown = 200;

    std::int64_t m_limit;
    std::int64_t m_bytes = 0;
    CTextHash m_hash;
    std::string m_firstLine;
};

// The hash of one line as the position keeps it.
std::string LineHash(std::string_view line, std::int64_t length, std::int64_t terminator);

// The LineHash of the line that ends where bytes end (its line end included), the bytes before
// a position in a log; nothing when they do not hold its start: the line may begin before them,
// unless they start the log.
std::optional<std::string> LastLineHashOf(std::string_view bytes, bool bytesStartTheLog);

// Whether the log at path begins with the lines position's identity covers: the log it stopped
// reading, under whatever name it has now. Throws CConvertError when the log cannot be read.
bool HoldsPosition(const std::string& path, const ReadingPosition& position);
