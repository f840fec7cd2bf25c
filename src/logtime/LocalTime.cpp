#include "logtime/LocalTime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <ctime>

#include "logtime/ZoneOffset.h"
#include "text/ScanText.h"

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The years a converted date may be written in; the log time and UTC may lie outside them.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

constexpr std::int64_t kSecondsPerDay = 86400;

// std::chrono's calendar covers the years -32767 to 32767, a log's the whole int range. The
// Gregorian calendar repeats itself every 400 years, leap days included, so a date is taken to
// its place in the cycle that starts with the year 0, and the whole cycles are counted apart.
constexpr std::int64_t kYearsPerCycle = 400;
constexpr std::chrono::sys_days kCycleStart{std::chrono::year(0) / 1 / 1};
constexpr std::int64_t kDaysPerCycle =
    (std::chrono::sys_days{std::chrono::year(kYearsPerCycle) / 1 / 1} - kCycleStart).count();

// Whole cycles in a count of years or days from the year 0, rounded down before it.
std::int64_t CyclesIn(std::int64_t count, std::int64_t perCycle) {
    return (count >= 0 ? count : count - (perCycle - 1)) / perCycle;
}

struct CycleYear {
    std::int64_t cycle;     // negative before the year 0
    std::chrono::year year; // 0-399
};

CycleYear SplitYear(std::int64_t year) {
    const std::int64_t cycle = CyclesIn(year, kYearsPerCycle);
    return {cycle, std::chrono::year(static_cast<int>(year - cycle * kYearsPerCycle))};
}

// Days since 1970-01-01 of a valid date.
std::int64_t DaysSinceEpoch(std::int64_t year, unsigned month, unsigned day) {
    const CycleYear split = SplitYear(year);
    const std::chrono::sys_days date{split.year / std::chrono::month(month) /
                                     std::chrono::day(day)};
    return split.cycle * kDaysPerCycle + date.time_since_epoch().count();
}

struct CivilDate {
    std::int64_t year;
    unsigned month, day;
};

CivilDate DateAt(std::int64_t daysSinceEpoch) {
    const std::int64_t sinceCycleStart = daysSinceEpoch - kCycleStart.time_since_epoch().count();
    const std::int64_t cycle = CyclesIn(sinceCycleStart, kDaysPerCycle);
    const std::chrono::year_month_day date{
        kCycleStart + std::chrono::days(sinceCycleStart - cycle * kDaysPerCycle)};
    return {cycle * kYearsPerCycle + static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

// Month number 1-12 of a name compared without letter case ("oct", "OCT"), 0 when unknown.
int MonthNumber(std::string_view name) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        const std::string_view entry = kMonthNames[i];
        bool equal = name.size() == entry.size();
        for (std::size_t k = 0; equal && k < name.size(); ++k)
            equal = std::toupper(static_cast<unsigned char>(name[k])) ==
                    std::toupper(static_cast<unsigned char>(entry[k]));
        if (equal)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::int64_t CurrentYear() {
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return static_cast<int>(today.year());
}

// The bias of the zone TZ names (or of /etc/localtime) in a year.
std::int32_t StandardTimeBias(std::int64_t year) {
    // Daylight saving moves clocks forward, in January south of the equator and in July north
    // of it, so standard time is the smaller offset of the two. timezone cannot be trusted for
    // this: zones whose winter is a negative daylight saving (Europe/Dublin) give their summer
    // offset there.
    const auto noonOn = [year](unsigned month) {
        return DaysSinceEpoch(year, month, 1) * kSecondsPerDay + kSecondsPerDay / 2;
    };
    const auto january = UtcOffsetAt(noonOn(1));
    const auto july = UtcOffsetAt(noonOn(7));
    const long east = january && july ? std::min(*january, *july) : -::timezone;
    return static_cast<std::int32_t>(-east / 60);
}

// The log time "10/Oct/2000:13:55:36" in zone "-0700"; nothing when the date or zone cannot be
// read, the month is unknown or the calendar rejects the date.
std::optional<ZonedLogTime> ReadLogTime(std::string_view date, std::string_view zone) {
    if (zone.size() != 5 || (zone[0] != '+' && zone[0] != '-'))
        return std::nullopt;

    std::int64_t day, year, hour, minute, second;
    std::string_view monthName;
    std::string_view in = date;
    if (!scan::Integer(in, day) || !scan::Literal(in, '/') || !scan::Token(in, monthName, 3) ||
        !scan::Literal(in, '/') || !scan::Integer(in, year) || !scan::Literal(in, ':') ||
        !scan::Integer(in, hour) || !scan::Literal(in, ':') || !scan::Integer(in, minute) ||
        !scan::Literal(in, ':') || !scan::Integer(in, second))
        return std::nullopt;
    const int month = MonthNumber(monthName);
    if (month == 0)
        return std::nullopt;
    const auto logTime = LogDateTime::Make(year, month, day, hour, minute, second);
    if (!logTime)
        return std::nullopt;

    const std::int64_t offsetHours = scan::AsciiToInteger(zone.substr(1, 2));
    const std::int64_t offsetMinutes = scan::AsciiToInteger(zone.substr(3, 2));
    const std::int64_t offset = offsetHours * 3600 + offsetMinutes * 60;
    return ZonedLogTime{*logTime, zone[0] == '+' ? offset : -offset};
}

// The log time taken back to UTC, for the same inputs as ReadLogTime.
std::optional<LogDateTime> LogTimeInUtc(std::string_view date, std::string_view zone) {
    const auto zoned = ReadLogTime(date, zone);
    if (!zoned)
        return std::nullopt;
    return zoned->time.Plus(-zoned->eastSeconds);
}

// value in decimal, zero-padded to at least width digits ("%0*lld" for a value >= 0). Every
// converted line writes seven numbers, and snprintf took a fifth of a conversion's time.
void AppendPadded(std::string& text, std::int64_t value, std::size_t width) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    if (count < width)
        text.append(width - count, '0');
    while (count > 0)
        text.push_back(digits[--count]);
}

} // namespace

void LogDateTime::AppendLogText(std::string& text) const {
    // "%02d/%.3s/%04d:%02d:%02d:%02d"
    AppendPadded(text, day, 2);
    text.append(1, '/').append(kMonthNames[static_cast<std::size_t>(month - 1)]);
    text.push_back('/');
    AppendPadded(text, year, 4);
    for (const int part : {hour, minute, second}) {
        text.push_back(':');
        AppendPadded(text, part, 2);
    }
}

namespace {

std::optional<LogDateTime> ApplyBias(const LogDateTime& utc, std::int32_t bias,
                                     std::string& zoneText) {
    const std::int64_t magnitude = bias < 0 ? -static_cast<std::int64_t>(bias) : bias;
    const std::int64_t hours = magnitude / 60;
    const std::int64_t minutes = magnitude % 60;
    // A computer on UTC gets "-0000": the sign is '+' only for a negative bias.
    const char sign = bias < 0 ? '+' : '-';
    zoneText.assign(1, sign);
    AppendPadded(zoneText, hours, 2);
    AppendPadded(zoneText, minutes, 2);
    return utc.Plus(-static_cast<std::int64_t>(bias) * 60);
}

// UTC moved by the bias, written like the log's time field: "10/Oct/2000:21:55:36 +0100"; "" when
// the local time lies outside the years that can be written.
std::string LocalLogTimeText(const LogDateTime& utc, std::int32_t bias) {
    std::string zoneText;
    const auto local = ApplyBias(utc, bias, zoneText);
    if (!local || local->year < kFirstYear || local->year > kLastYear)
        return {};
    std::string text;
    text.reserve(32);
    local->AppendLogText(text);
    return text.append(1, ' ').append(zoneText);
}

// Log lines come in time order, many to a minute, and every offset involved is whole minutes,
// so a line's seconds pass through a conversion unchanged. Lines of one minute (the same text up
// to the minute, the same zone, the same bias) thus share their converted text up to the minute,
// and each thread keeps the last such minute.
class CMinuteCache {
public:
    // The converted date when date lies in the kept minute under the same key; nothing otherwise.
    std::optional<std::string> Find(std::string_view date, std::string_view zone,
                                    std::uint64_t key) const {
        const auto split = Split(date);
        if (!m_kept || !split || key != m_key || zone != m_zone || split->minute != m_minute)
            return std::nullopt;
        std::string text;
        text.reserve(m_localMinute.size() + 4 + m_localZone.size());
        return text.append(m_localMinute)
            .append(1, ':')
            .append(split->second)
            .append(1, ' ')
            .append(m_localZone);
    }

    // Keeps the minute of date, converted to converted ("" keeps nothing).
    void Keep(std::string_view date, std::string_view zone, std::uint64_t key,
              std::string_view converted) {
        const auto split = Split(date);
        const std::size_t blank = converted.rfind(' ');
        m_kept = split && blank != std::string_view::npos && blank >= 3;
        if (!m_kept)
            return;
        m_key = key;
        m_zone.assign(zone);
        m_minute.assign(split->minute);
        m_localMinute.assign(converted.substr(0, blank - 3));
        m_localZone.assign(converted.substr(blank + 1));
    }

private:
    struct MinuteAndSecond {
        std::string_view minute; // "10/Oct/2000:13:55"
        std::string_view second; // "36"
    };

    // Only a date ending in ':' and two digits of a valid second is split; any other form takes
    // the full conversion, which settles what it means.
    static std::optional<MinuteAndSecond> Split(std::string_view date) {
        const std::size_t n = date.size();
        if (n < 4 || date[n - 3] != ':' || date[n - 2] < '0' || date[n - 2] > '5' ||
            date[n - 1] < '0' || date[n - 1] > '9')
            return std::nullopt;
        return MinuteAndSecond{date.substr(0, n - 3), date.substr(n - 2)};
    }

    bool m_kept = false;
    std::uint64_t m_key = 0;
    std::string m_zone, m_minute, m_localMinute, m_localZone;
};

} // namespace

std::int32_t GetLocalBias() {
    // Every log line asks, and with TZ unset tzset looks at /etc/localtime on the disk each
    // time, which costs many times the rest of the line. So each thread keeps its last answer
    // while TZ and the year stay the same.
    struct Answer {
        std::uint64_t zoneGeneration;
        std::int64_t year;
        std::int32_t bias;
    };
    thread_local std::optional<Answer> last;
    const std::uint64_t zoneGeneration = TimeZoneGeneration();
    const std::int64_t year = CurrentYear();
    if (!last || last->zoneGeneration != zoneGeneration || last->year != year)
        last = Answer{zoneGeneration, year, StandardTimeBias(year)};
    return last->bias;
}

std::optional<LogDateTime> LogDateTime::Make(long long year, long long month, long long day,
                                             long long hour, long long minute, long long second) {
    if (year < INT_MIN || year > INT_MAX || month < 1 || month > 12 || day < 1 || day > 31 ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{SplitYear(year).year,
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok())
        return std::nullopt;
    return LogDateTime{static_cast<int>(year), static_cast<int>(month),  static_cast<int>(day),
                       static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second)};
}

std::int64_t LogDateTime::SecondsSinceEpoch() const {
    const std::int64_t days =
        DaysSinceEpoch(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
}

std::optional<LogDateTime> LogDateTime::Plus(std::int64_t seconds) const {
    std::int64_t total;
    if (__builtin_add_overflow(SecondsSinceEpoch(), seconds, &total))
        return std::nullopt;
    std::int64_t dayNumber = total / kSecondsPerDay;
    std::int64_t secondOfDay = total % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --dayNumber;
    }
    const CivilDate date = DateAt(dayNumber);
    return Make(date.year, date.month, date.day, secondOfDay / 3600, secondOfDay / 60 % 60,
                secondOfDay % 60);
}

std::optional<LogDateTime> ApplyLocalBias(const LogDateTime& utc, std::string& zoneText,
                                          const LocalBiasSource& biasSource) {
    return ApplyBias(utc, biasSource(), zoneText);
}

std::string ToLocalLogTime(std::string_view date, std::string_view zone,
                           const LocalBiasSource& biasSource) {
    thread_local CMinuteCache minuteCache;
    const std::int32_t bias = biasSource();
    const auto key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(bias));
    if (auto text = minuteCache.Find(date, zone, key))
        return *std::move(text);
    const auto utc = LogTimeInUtc(date, zone);
    if (!utc)
        return {};
    std::string text = LocalLogTimeText(*utc, bias);
    minuteCache.Keep(date, zone, key, text);
    return text;
}

std::string ToLocalLogTimeWithDaylightSaving(std::string_view date, std::string_view zone) {
    thread_local CMinuteCache minuteCache;
    const std::uint64_t zoneGeneration = TimeZoneGeneration();
    if (auto text = minuteCache.Find(date, zone, zoneGeneration))
        return *std::move(text);
    const auto utc = LogTimeInUtc(date, zone);
    if (!utc)
        return {};
    const std::int64_t instant = utc->SecondsSinceEpoch();
    const auto bias = GetLocalBiasAt(instant);
    if (!bias)
        return {};
    std::string text = LocalLogTimeText(*utc, *bias);
    // Old local mean times changed to standard time in the middle of a minute; such a minute
    // is converted line by line.
    const std::int64_t minuteStart = instant - utc->second;
    if (GetLocalBiasAt(minuteStart) == bias && GetLocalBiasAt(minuteStart + 59) == bias)
        minuteCache.Keep(date, zone, zoneGeneration, text);
    return text;
}

std::optional<ZonedLogTime> ReadZonedLogTime(std::string_view dateAndZone) {
    const std::size_t blank = dateAndZone.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    return ReadLogTime(dateAndZone.substr(0, blank), dateAndZone.substr(blank + 1));
}

std::optional<std::int64_t> LogInstant(std::string_view dateAndZone) {
    const auto zoned = ReadZonedLogTime(dateAndZone);
    if (!zoned)
        return std::nullopt;
    return zoned->time.SecondsSinceEpoch() - zoned->eastSeconds;
}
