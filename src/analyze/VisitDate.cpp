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

// A zone of a sign and four characters moves a written time by 99 hours 99 minutes at most, so
// an instant more than five days inside the years was written inside them, and only one near
// their ends needs its written year read.
constexpr std::int64_t kZoneReach = 5 * 86400;
constexpr std::int64_t kFirstSureInstant = SecondsAtNewYear(kFirstYear) + kZoneReach;
constexpr std::int64_t kLastSureInstant = SecondsAtNewYear(kLastYear + 1) - kZoneReach;

} // namespace

std::optional<ZonedLogTime> ReadVisitDate(std::string_view date) {
    const std::optional<ZonedLogTime> zoned = ReadZonedLogTime(date);
    if (!zoned || zoned->time.year < kFirstYear || zoned->time.year > kLastYear)
        return std::nullopt;
    return zoned;
}

std::optional<std::int64_t> CVisitInstantReader::Read(std::string_view date) {
    const std::optional<std::int64_t> instant = m_instants.Read(date);
    if (!instant || (*instant >= kFirstSureInstant && *instant < kLastSureInstant))
        return instant;
    return ReadVisitDate(date) ? instant : std::nullopt;
}
