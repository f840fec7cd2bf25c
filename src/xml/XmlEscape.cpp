#include "xml/XmlEscape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

using ByteSet = std::array<bool, 256>;

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The bytes that are written escaped, and the three specials among them that are no control.
struct EscapeSet {
    ByteSet bytes{};
    std::array<std::uint64_t, 3> specials{}; // each repeated in all eight places of a word
};

constexpr EscapeSet Escaped(std::string_view specials, std::string_view controlsKept) {
    EscapeSet set;
    for (int b = 0; b < 0x20; ++b)
        set.bytes[b] = controlsKept.find(static_cast<char>(b)) == std::string_view::npos;
    for (std::size_t i = 0; i < specials.size(); ++i) {
        set.bytes[static_cast<unsigned char>(specials[i])] = true;
        set.specials[i] = kOnes * static_cast<unsigned char>(specials[i]);
    }
    return set;
}

constexpr EscapeSet kAttributeEscapes = Escaped("&<\"", "");
constexpr EscapeSet kTextEscapes = Escaped("&<>", "\t\n\r");

// Whether word may hold a control or a special: false means none of its eight bytes is one. A
// byte below 0x20, or one equal to a special, sets its high bit in the tests below; a borrow
// from it may set those above it too, which only sends a plain word the slow way.
bool MayHoldEscapes(std::uint64_t word, const EscapeSet& set) {
    const auto below = [](std::uint64_t w, std::uint64_t n) { return (w - kOnes * n) & ~w; };
    std::uint64_t flagged = below(word, 0x20);
    for (const std::uint64_t special : set.specials)
        flagged |= below(word ^ special, 1);
    return (flagged & kHighBits) != 0;
}

void AppendEscaped(std::string& out, std::string_view text, const EscapeSet& set) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Most texts of a visitor log need no escape at all: they pass a word at a time.
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (!MayHoldEscapes(word, set)) {
                i += 8;
                continue;
            }
        }
        for (const std::size_t stop = std::min(i + 8, text.size()); i < stop; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (!set.bytes[b])
                continue;
            out.append(text.data() + plain, i - plain);
            plain = i + 1;
            switch (b) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: // a control, always as two decimal digits
                out += "&#";
                out += static_cast<char>('0' + b / 10);
                out += static_cast<char>('0' + b % 10);
                out += ';';
            }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

} // namespace

void AppendEscapedAttribute(std::string& out, std::string_view value) {
    AppendEscaped(out, value, kAttributeEscapes);
}

void AppendEscapedText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, kTextEscapes);
}
