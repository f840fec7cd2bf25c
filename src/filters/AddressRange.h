#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An IPv4 or IPv6 address, its bytes in network order (IPv4 in the first four).
struct IpAddress {
    std::array<std::uint8_t, 16> bytes{};
    bool isV6 = false;
};

// "192.0.2.1" or "2001:db8::1"; nothing for anything else (ports, brackets, names, blanks).
std::optional<IpAddress> ParseIpAddress(std::string_view text);

// A CIDR range: "10.0.0.0/8", "2001:db8::/32", or a bare address, which is the range of that
// address alone (/32, /128). Bits past the prefix are ignored, as "10.1.2.3/8" means 10/8.
class AddressRange {
public:
    // Nothing for a malformed range: no address, a prefix that is not a whole number or is longer
    // than the address.
    static std::optional<AddressRange> Parse(std::string_view text);

    bool Contains(const IpAddress& address) const;
    // "10.0.0.0/8", "2001:db8::1/128": the address as given and its prefix.
    std::string Text() const;

private:
    IpAddress m_network;
    int m_prefixBits = 0;
};

// Adds the ranges of a list separated by commas or blanks ("10.0.0.0/8, 2001:db8::/32") to
// ranges; the first piece that is no range, if there is one.
std::optional<std::string> AppendAddressRanges(std::string_view list,
                                               std::vector<AddressRange>& ranges);
