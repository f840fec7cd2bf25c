#pragma once

#include <cstddef>

// Keeps a read-only file mapping from killing the process when the file is cut short while it
// is read (another program truncating it in place): a page that has gone is replaced with
// zeros, and the guard remembers it, so the reader can throw away what it read and say why.
// A few mappings can be watched at once, on any threads.
class CMappingGuard {
public:
    CMappingGuard() = default;
    ~CMappingGuard() { Release(); }
    CMappingGuard(const CMappingGuard&) = delete;
    CMappingGuard& operator=(const CMappingGuard&) = delete;

    // Starts watching [base, base + size). False when no more mappings can be watched; the
    // caller then reads the file instead of mapping it.
    bool Watch(const char* base, std::size_t size);
    // Stops watching; call before the mapping goes.
    void Release();
    // Whether a page of the mapping went while it was watched.
    bool PagesLost() const;

private:
    int m_slot = -1;
};
