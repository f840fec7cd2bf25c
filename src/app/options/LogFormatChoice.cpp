/*
 * Maps each LogFormatChoice to the text its list shows and the name the command line and settings
 * use, through one table indexed by the enum's value, so the table's rows must keep the enum's
 * order.
 */
#include "app/options/LogFormatChoice.h"

#include <array>

namespace {

struct Entry {
    const char* label;
    std::string_view name;
};

// In the order of LogFormatChoice.
constexpr std::array<Entry, kLogFormatChoices> kEntries{{
    {"Combined", "combined"},
    {"Detect automatically", "auto"},
    {"Common", "common"},
    {"Virtual-host common", "vhost_common"},
    {"Virtual-host combined", "vhost_combined"},
    {"W3C extended", "w3c"},
    {"Format string", "format"},
}};

const Entry& EntryOf(LogFormatChoice choice) {
    return kEntries[static_cast<std::size_t>(choice)];
}

} // namespace

QString LogFormatLabel(LogFormatChoice choice) {
    return QString::fromUtf8(EntryOf(choice).label);
}

std::string_view LogFormatName(LogFormatChoice choice) {
    return EntryOf(choice).name;
}

std::optional<LogFormatChoice> LogFormatChoiceNamed(std::string_view name) {
    // The search is exact and case-sensitive: "auto" gives Detect at index 1, and "Auto" gives
    // nothing.
    for (int i = 0; i < kLogFormatChoices; ++i)
        if (kEntries[static_cast<std::size_t>(i)].name == name)
            return static_cast<LogFormatChoice>(i);
    return std::nullopt;
}
