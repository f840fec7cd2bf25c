#pragma once

#include <maxminddb.h>

#include <filesystem>
#include <string>

// A MaxMind DB file mapped into memory, closed when this goes. Nothing in it changes after
// opening, so any number of threads may look up in it at once.
class MaxMindFile {
public:
    explicit MaxMindFile(const std::filesystem::path& file);
    ~MaxMindFile();
    MaxMindFile(const MaxMindFile&) = delete;
    MaxMindFile& operator=(const MaxMindFile&) = delete;

    bool IsOpen() const { return m_openStatus == MMDB_SUCCESS; }
    // Why the file could not be opened; empty when it was.
    const std::string& OpenError() const { return m_openError; }
    // Only for a file that is open.
    const MMDB_s& Handle() const { return m_mmdb; }

private:
    MMDB_s m_mmdb{};
    int m_openStatus;
    std::string m_openError;
};
