/*
 * Checks how PickForwardedAddress picks the client address from a forwarded-for header, given a
 * list of trusted ranges. It walks the entries from the right, passes over trusted ones and
 * returns the first untrusted entry with any port and IPv6 brackets stripped. If every entry is
 * trusted, it returns the leftmost one. When the walk meets an entry that is not an address, or
 * finds no entry at all, it gives nothing, so the caller keeps the connection's own address.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "filters/ForwardedFor.h"

namespace {

TEST(ForwardedFor, TheFirstUntrustedEntryFromTheRightIsTheClient) {
    const struct {
        std::string header;
        std::vector<std::string> trusted;
        std::optional<std::string> client; // nothing: keep the client address
    } cases[] = {
        {"203.0.113.7", {}, "203.0.113.7"},
        {"203.0.113.7, 10.0.0.2", {}, "10.0.0.2"},
        {"203.0.113.7, 10.0.0.2", {"10.0.0.0/8"}, "203.0.113.7"},
        {"203.0.113.7,10.0.0.2", {"10.0.0.2"}, "203.0.113.7"},
        // The leftmost entry is the client's own word, taken only past trusted proxies.
        {"198.51.100.1, 203.0.113.7, 10.0.0.2", {"10.0.0.0/8"}, "203.0.113.7"},
        {"203.0.113.7, 10.0.0.3, 192.168.0.1", {"10.0.0.0/8", "192.168.0.0/16"}, "203.0.113.7"},
        // Every entry trusted: the leftmost.
        {"10.0.0.3, 10.0.0.2", {"10.0.0.0/8"}, "10.0.0.3"},
        {"203.0.113.7:5678", {}, "203.0.113.7"},
        {"203.0.113.7:5678, 10.0.0.2:80", {"10.0.0.0/8"}, "203.0.113.7"},
        {"2001:db8::7", {}, "2001:db8::7"},
        {"[2001:db8::7]:443, 2001:db8:ffff::1", {"2001:db8:ffff::/48"}, "2001:db8::7"},
        {"[2001:db8::7]", {}, "2001:db8::7"},
        {"  203.0.113.7 ,  ", {}, "203.0.113.7"},
        {"unknown", {}, std::nullopt},
        {"203.0.113.7, unknown", {}, std::nullopt},
        {"unknown, 10.0.0.2", {"10.0.0.0/8"}, std::nullopt},
        {"proxy.example", {}, std::nullopt},
        {"", {}, std::nullopt},
        {"-", {}, std::nullopt},
        {" , ", {}, std::nullopt},
    };
    // Each case's trusted strings are known to parse, so Parse's result is dereferenced unchecked.
    // The picked view is copied into a string so it compares with an absent expectation as well.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.header);
        std::vector<AddressRange> trusted;
        for (const std::string& range : test.trusted)
            trusted.push_back(*AddressRange::Parse(range));
        const std::optional<std::string_view> client = PickForwardedAddress(test.header, trusted);
        EXPECT_EQ(client ? std::optional<std::string>(*client) : std::nullopt, test.client);
    }
}

} // namespace
