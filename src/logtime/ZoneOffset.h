#pragma once

#include <cstdint>
#include <optional>

// Counts the values TZ has taken, as the calling thread has seen them. A cache of anything the
// zone decides stays good while this count stays the same.
std::uint64_t TimeZoneGeneration();

// The offset east of UTC in seconds that the zone TZ names (or /etc/localtime) had at a UTC
// instant (seconds since 1970-01-01), daylight saving included; nothing when the system cannot
// place the instant.
std::optional<long> UtcOffsetAt(std::int64_t utcSeconds);

// The computer's bias in minutes (UTC = local time + bias) in force at a UTC instant, from the
// zone database entry TZ names (or /etc/localtime): -120 for Europe/Berlin in July, -60 in
// January, 0 for UTC. Offsets with seconds (local mean times before standard time) lose them,
// as strftime's %z does. Nothing when the system cannot place the instant. Safe on any thread;
// a changed TZ counts from the next call.
std::optional<std::int32_t> GetLocalBiasAt(std::int64_t utcSeconds);
