/*
 * Parses an ISO 8601 date or date-time into seconds since 1970 UTC by consuming the text from the
 * front. Digits and Skip each take a fixed piece off a string_view, so every successful step
 * leaves the rest for the next one. LogDateTime::Make then checks the calendar. Any text left over
 * must be a zone, which ZoneOffset reads; with no text left, the time is read as the computer's
 * local time through mktime.
 */
#include "filters/IsoInstant.h"

#include <ctime>

#include "logtime/LocalTime.h"

namespace {

// Exactly count digits at the front of text, taken off it.
std::optional<int> Digits(std::string_view& text, std::size_t count) {
    // On any failure text is left as it was, because the prefix is removed only after all count
    // digits have been checked.
    if (text.size() < count)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // Example: "2024" builds 2, 20, 202, 2024; with the counts of 2 and 4 used here the value
        // cannot overflow int.
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return value;
}

bool Skip(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// "Z", "+02:00" or "+0200" as seconds east of UTC; nothing for anything else.
std::optional<std::int64_t> ZoneOffset(std::string_view zone) {
    if (zone == "Z")
        return 0;
    const bool west = Skip(zone, '-');
    if (!west && !Skip(zone, '+'))
        return std::nullopt;
    const std::optional<int> hours = Digits(zone, 2);
    // The colon is optional, so "+02:00" and "+0200" both read hours and then minutes.
    Skip(zone, ':');
    const std::optional<int> minutes = Digits(zone, 2);
    if (!hours || !minutes || !zone.empty() || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // Example: "-05:30" gives 5*3600 + 30*60 = 19800, returned as -19800.
    const std::int64_t east = *hours * 3600 + *minutes * 60;
    return west ? -east : east;
}

// The instant of a wall-clock time of the computer's zone, daylight saving as in force then.
std::int64_t LocalInstant(const LogDateTime& time) {
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // -1 lets mktime decide whether daylight saving was in force at that moment.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

} // namespace

std::optional<std::int64_t> ReadIsoInstant(std::string_view text) {
    const std::optional<int> year = Digits(text, 4);
    // The time fields start at zero, so a bare date names its midnight.
    std::optional<int> month, day, hour = 0, minute = 0, second = 0;
    if (!year || !Skip(text, '-') || !(month = Digits(text, 2)) || !Skip(text, '-') ||
        !(day = Digits(text, 2)))
        return std::nullopt;
    if (Skip(text, 'T')) {
        if (!(hour = Digits(text, 2)) || !Skip(text, ':') || !(minute = Digits(text, 2)))
            return std::nullopt;
        // Seconds are optional: "10:00" keeps second at 0, but a colon without two digits after it
        // fails.
        if (Skip(text, ':') && !(second = Digits(text, 2)))
            return std::nullopt;
    }
    const std::optional<LogDateTime> time =
        LogDateTime::Make(*year, *month, *day, *hour, *minute, *second);
    if (!time)
        return std::nullopt;
    if (text.empty())
        return LocalInstant(*time);
    const std::optional<std::int64_t> east = ZoneOffset(text);
    if (!east)
        return std::nullopt;
    // Subtracting the offset moves the wall-clock time to UTC: 10:00 at +02:00 is 08:00 UTC, 7200
    // seconds earlier.
    return time->SecondsSinceEpoch() - *east;
}
