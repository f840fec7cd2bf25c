#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Lets a test set TZ, and puts the value it found back (or unsets it) when it ends.
class ScopedTimeZone {
public:
    ScopedTimeZone() {
        if (const char* tz = std::getenv("TZ"))
            m_savedTz = tz;
    }
    ~ScopedTimeZone() {
        if (m_savedTz)
            ::setenv("TZ", m_savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void Set(const char* tz) const { ::setenv("TZ", tz, 1); }

private:
    std::optional<std::string> m_savedTz;
};
