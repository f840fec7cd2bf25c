#include "cli/TerminalText.h"

#include "xml/XmlText.h"

namespace {

constexpr std::size_t kLongestUtf8Sequence = 4;

// Length of the UTF-8 character that starts at text[i], or 0 when the bytes there are not one.
// Only one length can be valid for a given lead byte.
std::size_t Utf8CharLength(std::string_view text, std::size_t i) {
    for (std::size_t length = 2; length <= kLongestUtf8Sequence && i + length <= text.size();
         ++length)
        if (IsValidUtf8(text.substr(i, length)))
            return length;
    return 0;
}

bool IsC0OrDelete(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The two bytes C2 80 to C2 9F: U+0080-U+009F, which terminals obey as controls.
bool IsC1Control(std::string_view character) {
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
           static_cast<unsigned char>(character[1]) < 0xA0;
}

// The value of the hex digits at text[i] and text[i + 1], or nothing.
std::optional<unsigned char> HexByteAt(std::string_view text, std::size_t i) {
    const auto digit = [&](std::size_t k) -> int {
        if (k >= text.size())
            return -1;
        const char c = text[k];
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    const int high = digit(i), low = digit(i + 1);
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<unsigned char>(high * 16 + low);
}

void AppendEscape(std::string& out, unsigned char value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0x0F];
}

} // namespace

std::string ToTerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (IsC0OrDelete(byte))
                AppendEscape(out, byte);
            else
                out += static_cast<char>(byte);
            ++i;
            continue;
        }
        const std::size_t length = Utf8CharLength(text, i);
        if (length == 0) {
            AppendEscape(out, byte);
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, length);
        if (IsC1Control(character))
            AppendEscape(out, static_cast<unsigned char>(character[1]));
        else
            out += character;
        i += length;
    }
    return out;
}

std::optional<std::string> FromTerminalText(std::string_view shown) {
    std::string text;
    bool unescaped = false;
    for (std::size_t i = 0; i < shown.size();) {
        const std::optional<unsigned char> value =
            shown.substr(i, 2) == "\\x" ? HexByteAt(shown, i + 2) : std::nullopt;
        // Bytes A0-FF are escaped only where they are no UTF-8, which a visitor log never holds.
        const bool isC1 = value && *value >= 0x80 && *value < 0xA0;
        if (!value || !(IsC0OrDelete(*value) || isC1)) {
            text += shown[i++];
            continue;
        }
        if (isC1)
            text += static_cast<char>(0xC2); // the escape shows the code point, not its bytes
        text += static_cast<char>(*value);
        unescaped = true;
        i += 4;
    }
    if (!unescaped)
        return std::nullopt;
    return text;
}
