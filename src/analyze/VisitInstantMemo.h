#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "analyze/VisitDate.h"

// CVisitInstantReader for dates in any order, as a sort meets them: where that reader remembers
// only the last day, this remembers every day and zone it has read a date of, so that a date
// written the usual way ("01/Mar/2024:00:00:01 +0000") costs a look-up and its time of day.
class CVisitInstantMemo {
public:
    std::optional<std::int64_t> Read(std::string_view date);

private:
    // A date's text but for its time of day: "01/Mar/2024" and "+0000", as two numbers.
    struct DayAndZone {
        std::uint64_t day;
        std::uint64_t rest;
        bool operator==(const DayAndZone&) const = default;
    };
    struct DayAndZoneHash {
        std::size_t operator()(const DayAndZone& key) const;
    };

    CVisitInstantReader m_reader;
    // The instant each day and zone begins at, nothing when its dates are unreadable.
    std::unordered_map<DayAndZone, std::optional<std::int64_t>, DayAndZoneHash> m_dayStarts;
};
