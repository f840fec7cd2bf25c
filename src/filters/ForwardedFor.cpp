/*
 * Picks the client address from an X-Forwarded-For header. It walks the comma-separated entries
 * right to left, trims blanks and drops ports and brackets. It returns at the first parsed address
 * that lies outside every trusted range.
 */
#include "filters/ForwardedFor.h"

#include <algorithm>

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    // All-blank text gives an empty view.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The address of an entry without its port: "1.2.3.4:5678" and "[2001:db8::1]:443" give their
// addresses; a bare IPv6 address keeps its colons.
std::string_view WithoutPort(std::string_view entry) {
    if (entry.starts_with('[')) {
        const std::size_t close = entry.find(']');
        return close == std::string_view::npos ? entry : entry.substr(1, close - 1);
    }
    const std::size_t colon = entry.find(':');
    // Exactly one colon means address plus port; two or more mean a bare IPv6 address.
    if (colon != std::string_view::npos && entry.find(':', colon + 1) == std::string_view::npos)
        return entry.substr(0, colon);
    return entry;
}

bool IsTrusted(const IpAddress& address, std::span<const AddressRange> trusted) {
    return std::any_of(trusted.begin(), trusted.end(),
                       [&address](const AddressRange& range) { return range.Contains(address); });
}

} // namespace

std::optional<std::string_view> PickForwardedAddress(std::string_view header,
                                                     std::span<const AddressRange> trusted) {
    std::optional<std::string_view> leftmostTrusted;
    std::size_t end = header.size();
    while (true) {
        const std::size_t comma = header.rfind(',', end == 0 ? 0 : end - 1);
        // At end 0, rfind can still find a comma at 0, which is not before end, so the slice
        // starts at 0 and is empty.
        const std::size_t start = comma == std::string_view::npos || comma >= end ? 0 : comma + 1;
        const std::string_view entry = Trimmed(header.substr(start, end - start));
        if (!entry.empty() && entry != "-") {
            const std::string_view text = WithoutPort(entry);
            const std::optional<IpAddress> address = ParseIpAddress(text);
            // An unparsable entry ends the walk with nothing, even after trusted entries were
            // passed.
            if (!address || !IsTrusted(*address, trusted))
                return address ? std::optional(text) : std::nullopt;
            leftmostTrusted = text;
        }
        if (start == 0)
            return leftmostTrusted;
        // The next slice ends just before this entry's comma.
        end = start - 1;
    }
}
