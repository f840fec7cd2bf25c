/*
 * Turns a SkipReason into its message, optionally followed by a colon and a detail.
 */
#include "logline/SkipReason.h"

#include <array>

std::string_view ReasonText(SkipReason reason) {
    static constexpr std::array<std::string_view, kSkipReasonCount> kTexts = {
        "empty line",        "no host",       "no identity or user token",
        "no bracketed date", "line too long", "does not match the log format"};
    // The table is indexed by the enum's value, so its texts keep the enum's order.
    return kTexts[static_cast<std::size_t>(reason)];
}

std::string ReasonText(SkipReason reason, std::string_view detail) {
    std::string text(ReasonText(reason));
    if (!detail.empty())
        text.append(": ").append(detail);
    return text;
}
