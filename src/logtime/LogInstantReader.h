#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The seconds into the day of a date written the usual way ("DD/Mon/YYYY:HH:MM:SS +ZZZZ", digits
// where digits belong, a time of day within 00:00:00-23:59:59), or nothing.
std::optional<std::int64_t> UsualTimeOfDay(std::string_view text);

// LogInstant for line after line of a log, where most dates fall on the day of the date before:
// a date written the usual way ("01/Mar/2024:00:00:01 +0000") on the same day and in the same
// zone as the last one read in full costs only its time of day.
class CLogInstantReader {
public:
    std::optional<std::int64_t> Read(std::string_view dateAndZone);

private:
    std::string m_dayAndZone;    // "01/Mar/2024: +0000" of the last usual date read in full
    std::int64_t m_dayStart = 0; // its instant at 00:00:00
};
