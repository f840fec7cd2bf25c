#include "analyze/VisitInstantMemo.h"

#include <array>
#include <cstring>
#include <functional>

#include "logtime/LogInstantReader.h"

namespace {

// Where the parts of "01/Mar/2024:00:00:01 +0000" begin that UsualTimeOfDay does not read.
constexpr std::size_t kDayLength = 11;
constexpr std::size_t kZoneAt = 21;
constexpr std::size_t kZoneLength = 5;

} // namespace

std::size_t CVisitInstantMemo::DayAndZoneHash::operator()(const DayAndZone& key) const {
    return std::hash<std::uint64_t>()(key.day * 0x9E3779B97F4A7C15ULL ^ key.rest);
}

std::optional<std::int64_t> CVisitInstantMemo::Read(std::string_view date) {
    const std::optional<std::int64_t> timeOfDay = UsualTimeOfDay(date);
    if (!timeOfDay)
        return m_reader.Read(date);
    // Whether a usual date is readable, and when its day begins, depends on its day and zone
    // alone: its time of day has been read as valid already.
    std::array<char, kDayLength + kZoneLength> text;
    static_assert(sizeof text == sizeof(DayAndZone::day) + sizeof(DayAndZone::rest));
    std::memcpy(text.data(), date.data(), kDayLength);
    std::memcpy(text.data() + kDayLength, date.data() + kZoneAt, kZoneLength);
    DayAndZone key{};
    std::memcpy(&key.day, text.data(), sizeof key.day);
    std::memcpy(&key.rest, text.data() + sizeof key.day, sizeof key.rest);
    const auto [found, added] = m_dayStarts.try_emplace(key);
    if (added) {
        const std::optional<std::int64_t> instant = m_reader.Read(date);
        if (instant)
            found->second = *instant - *timeOfDay;
    }
    if (!found->second)
        return std::nullopt;
    return *found->second + *timeOfDay;
}
