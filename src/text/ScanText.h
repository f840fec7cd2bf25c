#pragma once

#include <cstdint>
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

// "%s" (or "%Ns" with maxLength): white space skipped, then a run of other characters.
// False when the view holds no such character.
inline bool Token(std::string_view& in, std::string_view& token,
                  std::size_t maxLength = std::string_view::npos) {
    SkipSpace(in);
    std::size_t i = 0;
    while (i < in.size() && i < maxLength && !IsSpace(in[i]))
        ++i;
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
