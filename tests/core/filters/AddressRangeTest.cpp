/*
 * Checks that AddressRange::Parse accepts only an address with an optional decimal prefix length
 * in range for its family. It also checks that Contains compares only the prefix bits and never
 * matches across IPv4 and IPv6, and that AppendAddressRanges splits a list on commas and blanks.
 * Each test walks a table of cases under SCOPED_TRACE, so a failure names its input.
 */
#include <gtest/gtest.h>

#include <string>

#include "filters/AddressRange.h"

namespace {

TEST(AddressRange, OnlyWellFormedRangesAreRead) {
    for (const std::string text :
         {"10.0.0.0/8", "10.1.2.3", "0.0.0.0/0", "2001:db8::/32", "::1", "::/0", "10.1.2.3/32"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(AddressRange::Parse(text));
    }
    // Refused inputs include a prefix past 32 or 128, a missing, signed, spaced or
    // trailing-garbage length, and surrounding blanks. Host names, brackets, ports and an octet
    // above 255 are refused too.
    for (const std::string text :
         {"", "10.0.0.0/33", "10.0.0/8", "10.0.0.0/", "10.0.0.0/-1", "10.0.0.0/+8", "10.0.0.0/8x",
          "10.0.0.0/ 8", " 10.0.0.1", "2001:db8::/129", "host.example", "10.0.0.0/8/8", "[::1]",
          "1.2.3.4:80", "256.0.0.1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(AddressRange::Parse(text));
    }
}

TEST(AddressRange, ContainsTheAddressesItsPrefixCovers) {
    const struct {
        std::string range, address;
        bool contains;
    } cases[] = {
        {"10.0.0.0/8", "10.255.1.1", true},
        {"10.0.0.0/8", "11.0.0.0", false},
        {"10.9.9.9/8", "10.0.0.1", true}, // bits past the prefix do not count
        {"192.168.1.0/25", "192.168.1.127", true},
        {"192.168.1.0/25", "192.168.1.128", false},
        {"10.1.2.3", "10.1.2.3", true},
        {"10.1.2.3", "10.1.2.4", false},
        {"0.0.0.0/0", "203.0.113.7", true},
        {"0.0.0.0/0", "::1", false},
        {"::/0", "203.0.113.7", false},
        {"2001:db8::/32", "2001:db8:1::5", true},
        {"2001:db8::/32", "2001:db9::", false},
        {"2001:db8::1", "2001:db8::1", true},
        {"2001:db8::1", "2001:db8::2", false},
    };
    // A bare address acts as a full-length prefix, /32 or /128, so it contains only itself. A /0
    // range covers every address of its own family and none of the other.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.range + " " + test.address);
        const auto range = AddressRange::Parse(test.range);
        const auto address = ParseIpAddress(test.address);
        ASSERT_TRUE(range && address);
        EXPECT_EQ(range->Contains(*address), test.contains);
    }
}

// Lists as --trusted-proxy and the Options window take them: commas, blanks or both between the
// ranges; the first piece that is no range is named.
TEST(AddressRange, ListsAreReadRangeByRange) {
    const struct {
        std::string list;
        std::size_t ranges;
        std::optional<std::string> wrong;
    } cases[] = {
        {"", 0, std::nullopt},
        {"10.0.0.0/8", 1, std::nullopt},
        {"10.0.0.0/8,2001:db8::/32", 2, std::nullopt},
        {" 10.0.0.0/8 ,  192.168.0.1\t::1 ", 3, std::nullopt},
        {"10.0.0.0/8,,", 1, std::nullopt},
        {"10.0.0.0/8, proxy.example, ::1", 1, "proxy.example"},
        {"10.0.0.0/33", 0, "10.0.0.0/33"},
    };
    // Parsing stops at the first bad piece and returns its text, and the ranges read before it
    // stay appended. Empty pieces left by doubled commas are skipped and not counted.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.list);
        std::vector<AddressRange> ranges;
        EXPECT_EQ(AppendAddressRanges(test.list, ranges), test.wrong);
        EXPECT_EQ(ranges.size(), test.ranges);
    }
}

} // namespace
