#include "agents/LoosePattern.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of a counted repeat with a comma, {m,n} or {m,}, at the start of text; 0 when
// there is none there, as for {n}, which is left alone, or {,n}, which PCRE2 takes literally.
std::size_t RangeRepeatLength(std::string_view text) {
    std::size_t i = 1;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > start;
    };
    if (text.empty() || text[0] != '{' || !digits() || i >= text.size() || text[i] != ',')
        return 0;
    ++i;
    digits();
    return i < text.size() && text[i] == '}' ? i + 1 : 0;
}

// The length of the character class at the start of text, up to and with its closing ],
// which may not be the first member: "[]a]" and "[^]a]" hold a ], and so does a named class
// such as [:alpha:] within it.
std::size_t ClassLength(std::string_view text) {
    std::size_t i = 1;
    if (i < text.size() && text[i] == '^')
        ++i;
    if (i < text.size() && text[i] == ']')
        ++i;
    while (i < text.size() && text[i] != ']') {
        if (text.substr(i, 2) == "[:") {
            const std::size_t end = text.find(":]", i + 2);
            if (end != std::string_view::npos) {
                i = end + 2;
                continue;
            }
        }
        i += text[i] == '\\' ? 2 : 1;
    }
    return std::min(i + 1, text.size());
}

// The length of the escape at the start of text; a quoted span \Q...\E is one, its braces
// being literal.
std::size_t EscapeLength(std::string_view text) {
    if (text.substr(0, 2) == "\\Q") {
        const std::size_t end = text.find("\\E", 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return std::min<std::size_t>(2, text.size());
}

} // namespace

std::string LoosePattern(std::string_view pattern) {
    std::string loose;
    loose.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::string_view rest = pattern.substr(i);
        std::size_t length = 1;
        if (rest[0] == '\\')
            length = EscapeLength(rest);
        else if (rest[0] == '[')
            length = ClassLength(rest);
        else if (const std::size_t repeat = RangeRepeatLength(rest)) {
            loose.push_back('*');
            i += repeat;
            continue;
        }
        loose.append(rest.substr(0, length));
        i += length;
    }
    return loose;
}
