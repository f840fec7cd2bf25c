#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "filters/AddressRange.h"

// The client's address in an X-Forwarded-For header ("203.0.113.7, 10.0.0.2:8080, [::1]:443"),
// as proxies themselves pick it: each proxy appends the address it got the request from, so the
// list is read from the right, passing over the addresses of trusted proxies; the first entry
// that is not trusted is the client. Any entry left of it may have been written by the client
// itself. With no trusted range, that is the rightmost entry; when every entry is trusted, the
// leftmost one. The address comes without its port or brackets, as a view into header; nothing
// when the chosen entry is not an address ("unknown", a name, garbage) or the header holds no
// entry ("", "-"), so that the caller keeps the client address.
std::optional<std::string_view> PickForwardedAddress(std::string_view header,
                                                     std::span<const AddressRange> trusted);
