#include "logformat/FieldEscapes.h"

#include <optional>

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// The byte of the escape at field[i] ('\'), and its length; nothing when it is none.
std::optional<char> Escaped(std::string_view field, std::size_t i, FieldEscaping escaping,
                            std::size_t& length) {
    if (i + 1 >= field.size())
        return std::nullopt;
    const char kind = field[i + 1];
    if (kind == 'x' && i + 3 < field.size()) {
        const auto high = HexDigit(field[i + 2]), low = HexDigit(field[i + 3]);
        if (high && low) {
            length = 4;
            return static_cast<char>(*high * 16 + *low);
        }
        return std::nullopt;
    }
    if (escaping == FieldEscaping::Nginx)
        return std::nullopt;
    length = 2;
    switch (kind) {
    case '"':
    case '\\':
        return kind;
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case 'b':
        return '\b';
    default:
        return std::nullopt;
    }
}

} // namespace

void DecodeFieldEscapes(std::string_view field, FieldEscaping escaping, std::string& out) {
    std::size_t backslash = field.find('\\');
    if (backslash == std::string_view::npos) {
        out.assign(field);
        return;
    }
    out.clear();
    std::size_t done = 0;
    while (backslash != std::string_view::npos) {
        std::size_t length = 0;
        if (const std::optional<char> byte = Escaped(field, backslash, escaping, length)) {
            out.append(field.substr(done, backslash - done)).push_back(*byte);
            done = backslash + length;
        } else {
            length = 1;
        }
        backslash = field.find('\\', backslash + length);
    }
    out.append(field.substr(done));
}

std::size_t FindFieldEnd(std::string_view text, std::string_view end) {
    // The search jumps from one candidate to the next (memchr) instead of walking every byte;
    // a candidate behind an odd run of backslashes is escaped, as a walk that skips the byte
    // after each backslash would find.
    const char first = end.front();
    for (std::size_t i = text.find(first); i != std::string_view::npos;
         i = text.find(first, i + 1)) {
        std::size_t backslashes = 0;
        while (backslashes < i && text[i - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0 && (end.size() == 1 || text.substr(i, end.size()) == end))
            return i;
    }
    return std::string_view::npos;
}
