#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logtime/LocalTime.h"
#include "logtime/LogInstantReader.h"

// A visit's date as a visitor log holds it ("10/Oct/2000:13:55:36 -0700", or either local
// form), read the way a conversion reads a log line's date and zone, as its writer's clock
// showed it; nothing when it has no zone (a sign, hours 00-23 and minutes 00-59), is no calendar
// date, or was written in a year outside 1-9999. Every reader of visit dates takes this rule, so
// that a date the list sorts as a date is one the overview counts, and the other way round.
std::optional<ZonedLogTime> ReadVisitDate(std::string_view date);

// The instant, in seconds since 1970-01-01 00:00:00 UTC, of each date ReadVisitDate reads, for
// dates read one after the other: neighbouring dates of one day cost only their time of day.
class CVisitInstantReader {
public:
    std::optional<std::int64_t> Read(std::string_view date);

private:
    CLogInstantReader m_instants;
};

// The hour and the day (counted from 1970-01-01 as day 0) of a visit's date as its clock wrote
// it, for dates ReadVisitDate reads.
struct WallTime {
    int hour;
    std::int64_t day;
};

// WallTime for dates read one after the other: a usual date on the day of the last one read in
// full costs only its hour.
class CWallTimeReader {
public:
    std::optional<WallTime> Read(std::string_view date);

private:
    std::string m_day; // "01/Mar/2024:" of the last usual date read in full
    std::int64_t m_dayNumber = 0;
};
