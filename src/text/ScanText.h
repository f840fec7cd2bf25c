#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

// Small readers with the C library's scanf rules ("%s", "%d", literal characters), working on
// a view that each call advances. None of them reads past the view or cuts a token.
namespace scan {

// Blank, tab, line feed, carriage return, vertical tab, form feed.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline void SkipSpace(std::string_view& in) {
    std::size_t i = 0;
    while (i < in.size() && IsSpace(in[i]))
        ++i;
    in.remove_prefix(i);
}

// Where the first white-space character of text lies, or text.size() when it holds none.
inline std::size_t FindSpace(std::string_view text) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time, as tokens such as URLs and user agents run long: every byte
        // below 0x21 sets the high bit of its place in the word below (bytes above it may be set
        // too, by a borrow), so only those places are looked at.
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            for (std::uint64_t low = (word - kOnes * 0x21) & ~word & kHighBits; low != 0;
                 low &= low - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(low)) / 8;
                if (IsSpace(text[at]))
                    return at;
            }
        }
    }
    while (i < text.size() && !IsSpace(text[i]))
        ++i;
    return i;
}

// "%s" (or "%Ns" with maxLength): white space skipped, then a run of other characters.
// False when the view holds no such character.
inline bool Token(std::string_view& in, std::string_view& token,
                  std::size_t maxLength = std::string_view::npos) {
    SkipSpace(in);
    const std::size_t i = FindSpace(in.substr(0, maxLength));
    if (i == 0)
        return false;
    token = in.substr(0, i);
    in.remove_prefix(i);
    return true;
}

// A literal character of a format: it must come next, nothing skipped.
inline bool Literal(std::string_view& in, char c) {
    if (in.empty() || in.front() != c)
        return false;
    in.remove_prefix(1);
    return true;
}

// "%d" with an integer of any width: white space skipped, an optional sign, then decimal digits,
// reading stops at the first other character. A value past the 64-bit range stops at its limit.
// False when there is no digit.
inline bool Integer(std::string_view& in, std::int64_t& value) {
    SkipSpace(in);
    std::size_t i = 0;
    bool negative = false;
    if (i < in.size() && (in[i] == '+' || in[i] == '-'))
        negative = in[i++] == '-';
    const std::size_t firstDigit = i;
    // Accumulate negatively so that the most negative value fits too.
    constexpr std::int64_t kMin = INT64_MIN;
    std::int64_t acc = 0;
    bool clamped = false;
    for (; i < in.size() && in[i] >= '0' && in[i] <= '9'; ++i) {
        const int digit = in[i] - '0';
        if (!clamped && (acc < kMin / 10 || acc * 10 < kMin + digit))
            clamped = true;
        if (!clamped)
            acc = acc * 10 - digit;
    }
    if (i == firstDigit)
        return false;
    in.remove_prefix(i);
    if (clamped)
        value = negative ? INT64_MIN : INT64_MAX;
    else if (negative)
        value = acc;
    else
        value = acc == kMin ? INT64_MAX : -acc;
    return true;
}

// The C library's atoi: leading white space, sign and digits; 0 when there are none.
inline std::int64_t AsciiToInteger(std::string_view in) {
    std::int64_t value = 0;
    return Integer(in, value) ? value : 0;
}

} // namespace scan
