#pragma once

#include <QString>

#include <optional>
#include <string_view>

// The entries of the Options window's "Log format" list, in the list's order.
enum class LogFormatChoice {
    Combined,
    Detect,
    Common,
    VirtualHostCommon,
    VirtualHostCombined,
    W3c,
    FormatString,
};

inline constexpr int kLogFormatChoices = static_cast<int>(LogFormatChoice::FormatString) + 1;

// The entry's text in the list: "Virtual-host combined".
QString LogFormatLabel(LogFormatChoice choice);
// What the command line calls it ("vhost_combined", "auto", "format" for a format string), which
// is also how the settings keep it.
std::string_view LogFormatName(LogFormatChoice choice);
// The entry of a name that LogFormatName gives; nothing for any other text.
std::optional<LogFormatChoice> LogFormatChoiceNamed(std::string_view name);
