#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Why a line is not an access-log line, in the order the line's head is read; a format other
// than the Combined Log Format tells only that, and where, the line does not match it.
enum class SkipReason {
    EmptyLine,
    NoHost,
    NoIdentityOrUser,
    NoBracketedDate,
    LineTooLong,
    NoFormatMatch
};

inline constexpr std::size_t kSkipReasonCount = 6;

// "empty line", "no host", "no identity or user token", "no bracketed date", "line too long",
// "does not match the log format".
std::string_view ReasonText(SkipReason reason);

// The reason's text, and after a colon the detail of where the line failed, if there is one:
// "does not match the log format: expected ' ' at byte 17".
std::string ReasonText(SkipReason reason, std::string_view detail);
