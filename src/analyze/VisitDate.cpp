#include "analyze/VisitDate.h"

#include <chrono>

namespace {

// The overview lays out every day from the first visit to the last, so the years must be
// bounded: a stray year 2^31 would ask for a series longer than memory.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

constexpr std::int64_t SecondsAtNewYear(int year) {
    constexpr std::int64_t kSecondsPerDay = 86400;
    return std::chrono::sys_days{std::chrono::year(year) / 1 / 1}.time_since_epoch().count() *
           kSecondsPerDay;
}

// A zone is a sign, hours 00-23 and minutes 00-59 ("+9999" names no place on Earth), so it moves
// a written time by less than a day: an instant more than a day inside the years was written
// inside them, and only one near their ends needs its written year read.
constexpr std::int64_t kZoneReach = 86400;
constexpr std::int64_t kFirstSureInstant = SecondsAtNewYear(kFirstYear) + kZoneReach;
constexpr std::int64_t kLastSureInstant = SecondsAtNewYear(kLastYear + 1) - kZoneReach;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the date ends in a zone as above, after a blank.
bool HasReadableZone(std::string_view date) {
    if (date.size() < 6 || date[date.size() - 6] != ' ')
        return false;
    const std::string_view zone = date.substr(date.size() - 5);
    return (zone[0] == '+' || zone[0] == '-') && IsDigit(zone[1]) && IsDigit(zone[2]) &&
           IsDigit(zone[3]) && IsDigit(zone[4]) && (zone[1] - '0') * 10 + (zone[2] - '0') <= 23 &&
           zone[3] <= '5';
}

} // namespace

std::optional<ZonedLogTime> ReadVisitDate(std::string_view date) {
    if (!HasReadableZone(date))
        return std::nullopt;
    const std::optional<ZonedLogTime> zoned = ReadZonedLogTime(date);
    if (!zoned || zoned->time.year < kFirstYear || zoned->time.year > kLastYear)
        return std::nullopt;
    return zoned;
}

std::optional<std::int64_t> CVisitInstantReader::Read(std::string_view date) {
    const std::optional<std::int64_t> instant = m_instants.Read(date);
    if (!instant || !HasReadableZone(date))
        return std::nullopt;
    if (*instant >= kFirstSureInstant && *instant < kLastSureInstant)
        return instant;
    return ReadVisitDate(date) ? instant : std::nullopt;
}

std::optional<WallTime> CWallTimeReader::Read(std::string_view date) {
    // The day and the time's fields are read apart, and the zone does not move a wall time:
    // the day of a date that begins like the last one is that one's.
    constexpr std::size_t kDayLength = 12; // "01/Mar/2024:"
    constexpr std::int64_t kSecondsPerDay = 86400;
    const std::optional<std::int64_t> timeOfDay = UsualTimeOfDay(date);
    if (timeOfDay && !m_day.empty() && date.starts_with(m_day) && HasReadableZone(date))
        return WallTime{static_cast<int>(*timeOfDay / 3600), m_dayNumber};
    const auto zoned = ReadVisitDate(date);
    if (!zoned)
        return std::nullopt;
    // The seconds of the wall time read as if it were UTC: their day is the day written.
    const std::int64_t seconds = zoned->time.SecondsSinceEpoch();
    const WallTime wall{zoned->time.hour,
                        seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0)};
    if (timeOfDay) {
        m_day = date.substr(0, kDayLength);
        m_dayNumber = wall.day;
    }
    return wall;
}
