/*
 * Tests the scanf-like scan helpers, each of which reads from the front of a string_view passed by
 * reference and, on success, advances that view past what it consumed, so calls chain along one
 * line. Integer follows %d but clamps out-of-range numbers, and AsciiToInteger yields a value with
 * no failure flag. Token cuts the next run of non-white-space bytes, optionally capped at a width.
 * Literal matches one character in place, and SkipSpace and IsSpace accept exactly six white-space
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/ScanText.h"

namespace {

// One Integer call: whether it reads, and if so the value written and the remainder left in the
// view; value and left are ignored when read is false.
struct IntegerCase {
    std::string_view input;
    bool read;
    std::int64_t value;    // when read
    std::string_view left; // what follows the number, when read
};

// scanf's "%d" on every kind of input, with values far past the 64-bit range clamped, not wrapped.
const IntegerCase kIntegerCases[] = {
    {"0", true, 0, ""},
    {"42", true, 42, ""},
    {"007", true, 7, ""},
    {"+7", true, 7, ""},
    {"-7", true, -7, ""},
    {" \t\n\v\f\r12 rest", true, 12, " rest"},
    {"200abc 5", true, 200, "abc 5"},
    {"12-3", true, 12, "-3"},
    {"2147483648", true, 2147483648LL, ""},
    {"-2147483649", true, -2147483649LL, ""},
    {"9223372036854775807", true, INT64_MAX, ""},
    {"9223372036854775808", true, INT64_MAX, ""},
    {"18446744073709551617", true, INT64_MAX, ""},
    {"99999999999999999999999999999999 5", true, INT64_MAX, " 5"},
    {"-9223372036854775808", true, INT64_MIN, ""},
    {"-9223372036854775809", true, INT64_MIN, ""},
    {"-18446744073709551617x", true, INT64_MIN, "x"},
    {"+00000000000000000000000000000001", true, 1, ""},
    {"", false, 0, ""},
    {"   ", false, 0, ""},
    {"-", false, 0, ""},
    {"+", false, 0, ""},
    {"- 5", false, 0, ""},
    {"+-5", false, 0, ""},
    {"abc", false, 0, ""},
    {"\"-\"", false, 0, ""},
};

} // namespace

TEST(ScanText, IntegerReadsLikeScanfAndClampsAtTheLimits) {
    for (const IntegerCase& test : kIntegerCases) {
        SCOPED_TRACE(std::string("input \"") + std::string(test.input) + "\"");
        std::string_view in = test.input;
        // -12345 differs from every expected value, so a failed read that wrote even a 0 would be
        // caught.
        std::int64_t value = -12345;
        // ASSERT stops at the first case whose success flag is wrong, since checking its value and
        // remainder would then mean nothing.
        ASSERT_EQ(scan::Integer(in, value), test.read);
        if (test.read) {
            EXPECT_EQ(value, test.value);
            EXPECT_EQ(in, test.left);
        } else {
            EXPECT_EQ(value, -12345) << "a failed read must not write the value";
        }
    }
}

TEST(ScanText, IntegerAfterAClampedNumberReadsTheNextOne) {
    // The 30-digit number is far past INT64_MAX; every digit must still be consumed, or the second
    // read would start inside the digits and return their tail instead of -5.
    std::string_view in = "123456789012345678901234567890 -5";
    std::int64_t first = 0, second = 0;
    ASSERT_TRUE(scan::Integer(in, first));
    ASSERT_TRUE(scan::Integer(in, second));
    EXPECT_EQ(first, INT64_MAX);
    EXPECT_EQ(second, -5);
    EXPECT_TRUE(in.empty());
}

// There is no failure flag: with no digits the result is 0, leading white space is skipped,
// reading stops at the first non-digit ('1a' gives 1), and overflow clamps like Integer.
TEST(ScanText, AsciiToIntegerGivesZeroWithoutDigits) {
    const struct {
        std::string_view input;
        std::int64_t value;
    } cases[] = {
        {"", 0},     {"x", 0},  {"-", 0},  {"1a", 1},
        {" -3", -3}, {"07", 7}, {"a1", 0}, {"99999999999999999999", INT64_MAX},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string("input \"") + std::string(test.input) + "\"");
        EXPECT_EQ(scan::AsciiToInteger(test.input), test.value);
    }
}

TEST(ScanText, TokenSkipsWhiteSpaceAndStopsAtTheNext) {
    // Each of the six white-space bytes separates tokens, and a run of several counts as one
    // separator; brackets and slashes are ordinary token bytes.
    std::string_view in = " \t192.0.2.10\v-\fguest\r\n[10/Oct/2000";
    std::string_view token;
    const char* const expected[] = {"192.0.2.10", "-", "guest", "[10/Oct/2000"};
    for (const char* want : expected) {
        ASSERT_TRUE(scan::Token(in, token));
        EXPECT_EQ(token, want);
    }
    // Once only an empty view is left, Token reports failure.
    EXPECT_FALSE(scan::Token(in, token));
}

TEST(ScanText, TokenFailsOnEmptyOrBlankInput) {
    for (const std::string_view input : {std::string_view(""), std::string_view(" \t\r\n\v\f")}) {
        std::string_view in = input;
        // The preset text shows that a failed Token leaves its output untouched.
        std::string_view token = "unchanged";
        EXPECT_FALSE(scan::Token(in, token));
        EXPECT_EQ(token, "unchanged");
    }
}

TEST(ScanText, TokenLongerThanAnyBufferIsKeptWhole) {
    // The 5001-byte URL comes back whole because the token is a view into the line, not a copy
    // into a fixed-size buffer.
    const std::string url = "/" + std::string(5000, 'a');
    const std::string line = "GET " + url + " HTTP/1.0";
    std::string_view in = line;
    std::string_view method, request, version;
    ASSERT_TRUE(scan::Token(in, method));
    ASSERT_TRUE(scan::Token(in, request));
    ASSERT_TRUE(scan::Token(in, version));
    EXPECT_EQ(request, url);
    EXPECT_EQ(version, "HTTP/1.0");
}

// Tokens are found eight bytes at a time; a separator at any place of a word, after bytes that
// come close to white space (controls, '!', bytes above 0x7F), must end the token where a byte
// by byte reading ends it.
TEST(ScanText, TokenEndsAtTheFirstWhiteSpaceWhereverItFalls) {
    const std::string_view separators = " \t\n\r\v\f";
    const std::string_view fillers[] = {"a", "!", "\x01", "\x1f", "\x08", "\x0e", "\x80", "\xff"};
    for (const char separator : separators) {
        for (const std::string_view filler : fillers) {
            // Lengths 1 to 24 put the separator at each offset from 1 to 24, across three
            // eight-byte groups.
            for (std::size_t length = 1; length <= 24; ++length) {
                std::string text = "x";
                while (text.size() < length)
                    text += filler;
                const std::string line = text + separator + "next";
                SCOPED_TRACE(testing::Message() << "separator " << int(separator) << ", filler "
                                                << int(filler[0]) << ", length " << length);
                std::string_view in = line;
                std::string_view token;
                ASSERT_TRUE(scan::Token(in, token));
                EXPECT_EQ(token, text);
                ASSERT_TRUE(scan::Token(in, token));
                EXPECT_EQ(token, "next");
            }
        }
    }
}

TEST(ScanText, TokenWithMaxLengthStopsThereLikeScanfWidth) {
    std::string_view in = "Sept/2000";
    std::string_view token;
    // A width of 3 caps the token at three bytes, and the rest of the word stays in the view for
    // the next read.
    ASSERT_TRUE(scan::Token(in, token, 3));
    EXPECT_EQ(token, "Sep");
    EXPECT_EQ(in, "t/2000");

    // The width counts every character that is not white space, a '/' too.
    in = "Oc/2000";
    ASSERT_TRUE(scan::Token(in, token, 3));
    EXPECT_EQ(token, "Oc/");
    EXPECT_EQ(in, "2000");
}

TEST(ScanText, LiteralMustComeNextWithNothingSkipped) {
    std::string_view in = "[x";
    EXPECT_TRUE(scan::Literal(in, '['));
    EXPECT_EQ(in, "x");

    in = " [x";
    // Literal does not skip leading white space, and a miss leaves the view as it was.
    EXPECT_FALSE(scan::Literal(in, '['));
    EXPECT_EQ(in, " [x");

    in = "";
    EXPECT_FALSE(scan::Literal(in, '['));
}

TEST(ScanText, SkipSpaceKnowsTheSixWhiteSpaceCharacters) {
    // All 256 byte values are tried, so no other byte, controls and bytes above 0x7F included, may
    // count as white space.
    for (int c = 0; c < 256; ++c) {
        const bool space =
            c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        SCOPED_TRACE("byte " + std::to_string(c));
        EXPECT_EQ(scan::IsSpace(static_cast<char>(c)), space);
        // A two-byte text of the byte then 'x': SkipSpace must drop exactly that one byte when it
        // is white space and nothing otherwise.
        const std::string text{static_cast<char>(c), 'x'};
        std::string_view in = text;
        scan::SkipSpace(in);
        EXPECT_EQ(in.size(), space ? 1u : 2u);
    }
}
