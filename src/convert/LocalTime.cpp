/*
 * Turns an access-log timestamp such as "10/Oct/2000:13:55:36" with a "+hhmm" or "-hhmm" offset
 * into the same text in the computer's local standard time. LogDateTime::Make checks each field,
 * and Plus shifts a date by seconds through a day count since 1970 and back. ApplyLocalBias takes
 * the local bias from an injected source and builds the zone text. ToLocalLogTime chains these
 * steps: parse, convert to UTC, convert to local, format. It returns an empty string when any step
 * fails.
 */
#include "convert/LocalTime.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "convert/ScanText.h"

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Make accepts only years inside these bounds, so the "%04d" in ToLocalLogTime always prints four
// digits; year 100 prints as "0100".
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

// Gregorian rule: 1900 is not a leap year, while 2000 and 2024 are.
bool IsLeapYear(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(long long year, long long month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers check month against 1..12 before calling, so kDays[month - 1] stays in range.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, so a leap day falls at the end of its year. For 1970-01-01, y
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080. Then 4 * 146097 + 135080 - 719468
    // gives 0.
    y -= m <= 2;
    // Floors the division for negative years, so each era is a whole 400 years of 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: z = 0 gives 1970-01-01, and z = -1 gives 1969-12-31.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Month number 1-12 of a name compared without letter case ("oct", "OCT"), 0 when unknown.
int MonthNumber(std::string_view name) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        const std::string_view entry = kMonthNames[i];
        // Names of a different length never match, which also keeps entry[k] within bounds.
        bool equal = name.size() == entry.size();
        for (std::size_t k = 0; equal && k < name.size(); ++k)
            equal = std::toupper(static_cast<unsigned char>(name[k])) ==
                    std::toupper(static_cast<unsigned char>(entry[k]));
        if (equal)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

} // namespace

bool GetLocalBias(std::int32_t& bias) {
    // tzset honours TZ; timezone is the standard-time offset in seconds west of Greenwich,
    // whether or not daylight saving time is in force.
    ::tzset();
    bias = static_cast<std::int32_t>(::timezone / 60);
    return true;
}

std::optional<LogDateTime> LogDateTime::Make(long long year, long long month, long long day,
                                             long long hour, long long minute, long long second) {
    // Short-circuit evaluation rejects a bad month before DaysInMonth indexes with it. The day
    // check follows leap years, so Feb 29 passes only in a leap year.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    return LogDateTime{static_cast<int>(year),   static_cast<int>(month),
                       static_cast<int>(day),    static_cast<int>(hour),
                       static_cast<int>(minute), static_cast<int>(second)};
}

std::optional<LogDateTime> LogDateTime::Plus(std::int64_t seconds) const {
    constexpr std::int64_t kDay = 86400;
    // Far outside any valid result; keeps the sum below from overflowing.
    constexpr std::int64_t kLimit = 400LL * 366 * kDay * 100;
    // kLimit is about 1.26e12 seconds, far beyond the span of years 100 to 9999. Results outside
    // that span still fail in Make.
    if (seconds > kLimit || seconds < -kLimit)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month),
                                            static_cast<unsigned>(day));
    const std::int64_t total = days * kDay + hour * 3600LL + minute * 60LL + second + seconds;
    // Division truncates toward zero, so a negative total needs the correction below. For
    // 1970-01-01 00:00:00 plus -1, total is -1, giving dayNumber 0 and secondOfDay -1. The
    // correction turns these into day -1 at 86399, which is 1969-12-31 23:59:59.
    std::int64_t dayNumber = total / kDay;
    std::int64_t secondOfDay = total % kDay;
    if (secondOfDay < 0) {
        secondOfDay += kDay;
        --dayNumber;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(dayNumber, y, m, d);
    return Make(y, m, d, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
}

std::optional<LogDateTime> ApplyLocalBias(const LogDateTime& utc, std::string& zoneText,
                                          const LocalBiasSource& biasSource) {
    // The source's bool result is not consulted. A source that leaves bias alone gives "-0000" and
    // an unchanged time.
    std::int32_t bias = 0;
    biasSource(bias);
    // The bias is in minutes west of Greenwich. A bias of 300 gives "-0500" and moves the time
    // back 5 hours; a bias of -60 gives "+0100" and moves it forward 1 hour.
    const std::int64_t magnitude = bias < 0 ? -static_cast<std::int64_t>(bias) : bias;
    const std::int64_t hours = magnitude / 60;
    const std::int64_t minutes = magnitude % 60;
    // A computer on UTC gets "-0000": the sign is '+' only for a negative bias.
    const char sign = bias < 0 ? '+' : '-';
    char text[32];
    std::snprintf(text, sizeof text, "%c%02lld%02lld", sign, static_cast<long long>(hours),
                  static_cast<long long>(minutes));
    zoneText = text;
    return utc.Plus(-static_cast<std::int64_t>(bias) * 60);
}

std::string ToLocalLogTime(std::string_view date, std::string_view zone,
                           const LocalBiasSource& biasSource) {
    // Only the length and the sign are checked here; the four digits go to scan::AsciiToInteger.
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-'))
        return {};

    std::int64_t day, year, hour, minute, second;
    std::string_view monthName;
    std::string_view in = date;
    if (!scan::Integer(in, day) || !scan::Literal(in, '/') || !scan::Token(in, monthName, 3) ||
        !scan::Literal(in, '/') || !scan::Integer(in, year) || !scan::Literal(in, ':') ||
        !scan::Integer(in, hour) || !scan::Literal(in, ':') || !scan::Integer(in, minute) ||
        !scan::Literal(in, ':') || !scan::Integer(in, second))
        return {};
    const int month = MonthNumber(monthName);
    if (month == 0)
        return {};
    const auto logTime = LogDateTime::Make(year, month, day, hour, minute, second);
    if (!logTime)
        return {};

    // For "-0700", offset is 25200 seconds. A '-' zone is behind UTC, so Plus(+25200) turns
    // 13:55:36 into 20:55:36 UTC.
    const std::int64_t offsetHours = scan::AsciiToInteger(zone.substr(1, 2));
    const std::int64_t offsetMinutes = scan::AsciiToInteger(zone.substr(3, 2));
    const std::int64_t offset = offsetHours * 3600 + offsetMinutes * 60;
    const auto utc = logTime->Plus(zone[0] == '+' ? -offset : offset);
    if (!utc)
        return {};

    std::string zoneText;
    const auto local = ApplyLocalBias(*utc, zoneText, biasSource);
    if (!local)
        return {};
    char text[64];
    // Rebuilds the log's own layout, with the month name taken from kMonthNames in its capitalised
    // form, whatever case the input used.
    std::snprintf(text, sizeof text, "%02d/%.3s/%04d:%02d:%02d:%02d %5s", local->day,
                  kMonthNames[static_cast<std::size_t>(local->month - 1)].data(), local->year,
                  local->hour, local->minute, local->second, zoneText.c_str());
    return text;
}
