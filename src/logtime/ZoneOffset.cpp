#include "logtime/ZoneOffset.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// A zone's offset changes only at its transitions, and no zone keeps an offset for less than an
// hour (the shortest stretch in the zone database lasts four days). So an hour whose first and
// last seconds share an offset has that offset throughout, and one lookup pair serves every line
// of that hour.
constexpr std::int64_t kSpanSeconds = 3600;

std::int64_t SpanOf(std::int64_t utcSeconds) {
    return (utcSeconds >= 0 ? utcSeconds : utcSeconds - (kSpanSeconds - 1)) / kSpanSeconds;
}

std::int32_t BiasOf(long offsetEast) {
    return static_cast<std::int32_t>(-(offsetEast / 60));
}

} // namespace

std::uint64_t TimeZoneGeneration() {
    // Unset TZ (the zone of /etc/localtime) differs from an empty one (UTC).
    thread_local std::optional<std::string> seen;
    thread_local std::uint64_t generation = 0; // 0: TZ not looked at yet
    const char* tz = std::getenv("TZ");
    const bool same =
        generation != 0 && seen.has_value() == (tz != nullptr) && (!tz || *seen == tz);
    if (!same) {
        seen = tz ? std::optional<std::string>(tz) : std::nullopt;
        ++generation;
    }
    return generation;
}

std::optional<long> UtcOffsetAt(std::int64_t utcSeconds) {
    // localtime_r reads TZ only once per process; tzset makes it follow TZ as it stands now.
    ::tzset();
    const std::time_t moment = utcSeconds;
    std::tm local{};
    if (!::localtime_r(&moment, &local))
        return std::nullopt;
    return local.tm_gmtoff;
}

std::optional<std::int32_t> GetLocalBiasAt(std::int64_t utcSeconds) {
    // The hour of the last call, with its bias when one offset holds all of it. Each thread has
    // its own, so no lock is taken; localtime_r itself is safe on any thread.
    struct Span {
        std::uint64_t generation;
        std::int64_t span;
        std::optional<std::int32_t> bias; // nothing: a transition lies inside
    };
    thread_local std::optional<Span> last;
    const std::uint64_t generation = TimeZoneGeneration();
    const std::int64_t span = SpanOf(utcSeconds);
    if (!last || last->generation != generation || last->span != span) {
        const auto first = UtcOffsetAt(span * kSpanSeconds);
        const auto end = UtcOffsetAt(span * kSpanSeconds + kSpanSeconds - 1);
        const bool uniform = first && end && *first == *end;
        last = Span{generation, span, uniform ? std::optional(BiasOf(*first)) : std::nullopt};
    }
    if (last->bias)
        return last->bias;
    const auto offset = UtcOffsetAt(utcSeconds);
    if (!offset)
        return std::nullopt;
    return BiasOf(*offset);
}
