/*
 * Parses IP addresses and CIDR ranges and tests membership. ParseIpAddress copies the text into a
 * terminated buffer for inet_pton, choosing IPv6 when the text holds a colon. AddressRange::Parse
 * splits at the first slash and reads the prefix. Contains compares the whole prefix bytes, then
 * the leftover high bits under a mask. AppendAddressRanges parses each piece of a list and stops
 * at the first bad one.
 */
#include "filters/AddressRange.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

std::optional<IpAddress> ParseIpAddress(std::string_view text) {
    // inet_pton wants a terminated string; no address is longer than this.
    char terminated[INET6_ADDRSTRLEN];
    // Text this long cannot be an address; the limit also leaves room for the terminator.
    if (text.empty() || text.size() >= sizeof terminated)
        return std::nullopt;
    text.copy(terminated, text.size());
    terminated[text.size()] = '\0';
    IpAddress address;
    address.isV6 = text.find(':') != std::string_view::npos;
    if (::inet_pton(address.isV6 ? AF_INET6 : AF_INET, terminated, address.bytes.data()) != 1)
        return std::nullopt;
    return address;
}

std::optional<AddressRange> AddressRange::Parse(std::string_view text) {
    const std::size_t slash = text.find('/');
    const std::optional<IpAddress> network = ParseIpAddress(text.substr(0, slash));
    if (!network)
        return std::nullopt;
    const int maxBits = network->isV6 ? 128 : 32;
    AddressRange range;
    range.m_network = *network;
    // Without a slash the prefix is the full length, giving a range of one address.
    range.m_prefixBits = maxBits;
    if (slash != std::string_view::npos) {
        const std::string_view prefix = text.substr(slash + 1);
        const char* end = prefix.data() + prefix.size();
        const auto [stop, error] = std::from_chars(prefix.data(), end, range.m_prefixBits);
        // from_chars accepts a leading minus for int, so it is refused here. "8x" fails because
        // stop is not the end, and "33" on IPv4 exceeds maxBits.
        if (prefix.empty() || prefix.front() == '-' || error != std::errc() || stop != end ||
            range.m_prefixBits > maxBits)
            return std::nullopt;
    }
    return range;
}

std::string AddressRange::Text() const {
    char text[INET6_ADDRSTRLEN];
    if (!::inet_ntop(m_network.isV6 ? AF_INET6 : AF_INET, m_network.bytes.data(), text,
                     sizeof text))
        return {};
    return std::string(text) + "/" + std::to_string(m_prefixBits);
}

bool AddressRange::Contains(const IpAddress& address) const {
    if (address.isV6 != m_network.isV6)
        return false;
    // Example: prefix 20 gives two whole bytes and 4 remaining bits, checked under mask 0xF0 in
    // the third byte.
    const int wholeBytes = m_prefixBits / 8;
    for (int i = 0; i < wholeBytes; ++i)
        if (address.bytes[i] != m_network.bytes[i])
            return false;
    const int restBits = m_prefixBits % 8;
    if (restBits == 0)
        return true;
    // For 1 to 7 remaining bits, shifting 0xFF left and truncating to a byte keeps only the top
    // restBits bits.
    const auto mask = static_cast<std::uint8_t>(0xFF << (8 - restBits));
    return (address.bytes[wholeBytes] & mask) == (m_network.bytes[wholeBytes] & mask);
}

std::optional<std::string> AppendAddressRanges(std::string_view list,
                                               std::vector<AddressRange>& ranges) {
    constexpr std::string_view kSeparators = ", \t";
    std::size_t start = list.find_first_not_of(kSeparators);
    while (start != std::string_view::npos) {
        // find_first_of gives npos for the last piece; min clamps it to the list's end.
        const std::size_t end = std::min(list.find_first_of(kSeparators, start), list.size());
        const std::string_view piece = list.substr(start, end - start);
        const std::optional<AddressRange> range = AddressRange::Parse(piece);
        if (!range)
            return std::string(piece);
        // Ranges parsed before a bad piece stay appended.
        ranges.push_back(*range);
        start = list.find_first_not_of(kSeparators, end);
    }
    return std::nullopt;
}
