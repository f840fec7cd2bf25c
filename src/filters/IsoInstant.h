#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The instant, in seconds since 1970-01-01 00:00:00 UTC, of an ISO 8601 date ("2024-03-01", its
// midnight) or date-time ("2024-03-01T10:00", "2024-03-01T10:00:00"), with a zone ("Z", "+02:00",
// "+0200") or without one, in the computer's local time then. Nothing for any other text or a day
// or time the calendar does not have.
std::optional<std::int64_t> ReadIsoInstant(std::string_view text);
