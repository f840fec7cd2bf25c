/*
 * Builds one line naming, in a fixed order, each option that shapes a visitor log: the visit rule,
 * the form and zone of dates, the format, where the host comes from with its proxies, the site and
 * the period.
 */
#include "convert/ShapingOptions.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// The zone local times are written in: TZ when it is set, else the zone file /etc/localtime
// names.
std::string LocalZoneName() {
    // TZ is taken as it stands, without checking that it names a zone.
    if (const char* zone = std::getenv("TZ"))
        return zone;
    char target[PATH_MAX];
    // readlink writes no terminating null, so the returned length bounds the copy; on failure (-1)
    // or an empty result the text "localtime" is given instead.
    const ssize_t length = ::readlink("/etc/localtime", target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "localtime";
}

// An unset bound reads as "-", so a period with neither bound shows "- to -".
std::string OptionalText(const std::optional<std::int64_t>& instant) {
    return instant ? std::to_string(*instant) : "-";
}

} // namespace

std::string ShapingOptionsText(const ConvertOptions& options, bool localTime) {
    std::string text = "visits: ";
    text += options.idleMinutes
                ? "new after " + std::to_string(*options.idleMinutes) + " minutes idle"
                : "new when the host changes";
    text += "; dates: ";
    if (!localTime)
        text += "as logged";
    else
        text += (options.localTimeWithDaylightSaving ? "local time with daylight saving in "
                                                     : "local standard time in ") +
                LocalZoneName();
    text += "; format: " + options.logFormat.Source();
    const LineSelectionOptions& selection = options.selection;
    text += "; host: ";
    if (!selection.hostFromHeader) {
        text += "client address";
    } else {
        text += "header " + options.logFormat.KeptHeader();
        // Every trusted proxy range follows the header name, in the order the options hold them.
        for (const AddressRange& proxy : selection.trustedProxies)
            text += " past " + proxy.Text();
    }
    text += "; site: " + selection.site.value_or("all");
    text += "; period: " + OptionalText(selection.since) + " to " + OptionalText(selection.until);
    return text;
}
