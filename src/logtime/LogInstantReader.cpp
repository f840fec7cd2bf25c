/*
 * Turns a record's date into an instant, with a shortcut for dates in the usual fixed layout. Read
 * first takes the time of day with UsualTimeOfDay; when the day and zone text match the cached
 * ones, it adds that time to the cached day start. Otherwise it asks LogInstant and, for a usual
 * date, caches its day-and-zone text and the instant of its midnight.
 */
#include "logtime/LogInstantReader.h"

#include "logtime/LocalTime.h"

namespace {

// "DD/Mon/YYYY:HH:MM:SS +ZZZZ" with digits where digits belong.
constexpr std::size_t kUsualLength = 26;
// Offsets into "DD/Mon/YYYY:HH:MM:SS +ZZZZ": the hour starts at 12 and the zone sign at 21.
constexpr std::size_t kTimeAt = 12;
constexpr std::size_t kZoneAt = 21;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

} // namespace

std::optional<std::int64_t> UsualTimeOfDay(std::string_view text) {
    if (text.size() != kUsualLength || text[kTimeAt - 1] != ':' || text[kTimeAt + 2] != ':' ||
        text[kTimeAt + 5] != ':' || text[kZoneAt - 1] != ' ')
        return std::nullopt;
    for (const std::size_t at : {kTimeAt, kTimeAt + 3, kTimeAt + 6})
        if (!IsDigit(text[at]) || !IsDigit(text[at + 1]))
            return std::nullopt;
    const int hour = TwoDigits(text, kTimeAt);
    const int minute = TwoDigits(text, kTimeAt + 3);
    const int second = TwoDigits(text, kTimeAt + 6);
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

namespace {

bool SameDayAndZone(std::string_view text, std::string_view dayAndZone) {
    // The cache holds the 12 characters up to the colon after the year, then the 5 zone
    // characters, 17 in all; while it is still empty nothing matches.
    return dayAndZone.size() == kTimeAt + (kUsualLength - kZoneAt) &&
           text.substr(0, kTimeAt) == dayAndZone.substr(0, kTimeAt) &&
           text.substr(kZoneAt) == dayAndZone.substr(kTimeAt);
}

} // namespace

std::optional<std::int64_t> CLogInstantReader::Read(std::string_view dateAndZone) {
    const std::optional<std::int64_t> timeOfDay = UsualTimeOfDay(dateAndZone);
    if (timeOfDay && SameDayAndZone(dateAndZone, m_dayAndZone))
        return m_dayStart + *timeOfDay;
    const std::optional<std::int64_t> instant = LogInstant(dateAndZone);
    if (instant && timeOfDay) {
        m_dayAndZone.assign(dateAndZone.substr(0, kTimeAt)).append(dateAndZone.substr(kZoneAt));
        // Example: "01/Mar/2024:00:00:01 +0000" gives 1709251201 with time of day 1, so the day
        // starts at 1709251200; a later "01/Mar/2024:13:00:00 +0000" then costs 1709251200 +
        // 46800.
        m_dayStart = *instant - *timeOfDay;
    }
    return instant;
}
