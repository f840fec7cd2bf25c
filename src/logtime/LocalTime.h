#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Computer's standard-time offset from UTC in minutes, positive west of Greenwich
// (UTC = local standard time + bias): -60 for UTC+1, 300 for UTC-5. Standard time is the
// zone's smaller offset of this year's 1 January and 1 July, so 0 for Europe/Dublin and -600
// for Australia/Sydney.
std::int32_t GetLocalBias();

// Where ToLocalLogTime gets the bias; tests pass a fixed one.
using LocalBiasSource = std::function<std::int32_t()>;

// A date and time of the proleptic Gregorian calendar (year 0 is a leap year), in any year an
// int holds.
struct LogDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // Appends this time as a log's time field writes it, without its zone:
    // "10/Oct/2000:13:55:36" (month 1-12, year 0-9999).
    void AppendLogText(std::string& text) const;

    // The value, or nothing when a field is out of range (31 Feb, hour 24, year 2^32...).
    static std::optional<LogDateTime> Make(long long year, long long month, long long day,
                                           long long hour, long long minute, long long second);
    // This time moved by a signed number of seconds; nothing when its year leaves an int.
    std::optional<LogDateTime> Plus(std::int64_t seconds) const;
    // Seconds from 1970-01-01 00:00:00 to this time, both read as UTC.
    std::int64_t SecondsSinceEpoch() const;
};

// The computer's local time for a UTC time, and the computer's zone text ("+0100", "-0000").
std::optional<LogDateTime> ApplyLocalBias(const LogDateTime& utc, std::string& zoneText,
                                          const LocalBiasSource& biasSource = GetLocalBias);

// The log time "10/Oct/2000:13:55:36" in zone "-0700" moved to the computer's zone, written
// "10/Oct/2000:21:55:36 +0100"; "" when the date or zone cannot be read, the month is unknown,
// the calendar rejects the date, or the result lies outside the years 100-9999 (the log's own
// year may be any).
std::string ToLocalLogTime(std::string_view date, std::string_view zone,
                           const LocalBiasSource& biasSource = GetLocalBias);

// A log time as written, and its zone's offset east of UTC in seconds.
struct ZonedLogTime {
    LogDateTime time;
    std::int64_t eastSeconds;
};

// A date as a record keeps it ("10/Oct/2000:13:55:36 -0700", or either local form), read as its
// writer's clock showed it, with that clock's zone. Nothing for the dates LogInstant refuses.
std::optional<ZonedLogTime> ReadZonedLogTime(std::string_view dateAndZone);

// The instant, in seconds since 1970-01-01 00:00:00 UTC, of a date as a record keeps it: the
// log's "10/Oct/2000:13:55:36 -0700" or either local form of it, which name the same instant.
// Nothing when the date or its zone cannot be read or the calendar rejects the date.
std::optional<std::int64_t> LogInstant(std::string_view dateAndZone);

// ToLocalLogTime with the computer's offset in force at the log line's own instant, daylight
// saving included, from the zone database (GetLocalBiasAt): in Europe/Berlin
// "10/Jul/2000:12:00:00 +0000" gives "10/Jul/2000:14:00:00 +0200". Local times that a clock
// change repeats or skips cannot mislead it, as it starts from the instant, never from a wall
// clock. "" for the same inputs as ToLocalLogTime, and when the system cannot place the instant.
std::string ToLocalLogTimeWithDaylightSaving(std::string_view date, std::string_view zone);
