#include "xml/XmlText.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    std::size_t length;
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// Windows-1252 code points of the bytes 0x80-0x9F; the five bytes it leaves undefined keep
// their Latin-1 value, a C1 control that XML 1.0 still allows.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsXmlChar(char32_t cp) {
    if (cp < 0x20)
        return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return cp != 0xFFFE && cp != 0xFFFF;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
}

bool IsPlainByByte(std::string_view text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D))
            return false;
    }
    return true;
}

// Eight bytes at a time: every text of a conversion passes here, and nearly all of them are
// plain ASCII. Only a word that may hold a control byte is looked at byte by byte.
bool NeedsNoChange(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHighBits) != 0)
            return false;
        // A byte below 0x20 borrows in the subtraction and sets its high bit; a borrow may
        // spill into the bytes above it, so a flagged word is only a reason to look closer.
        if (((word - kBlanks) & kHighBits) != 0 && !IsPlainByByte(text.substr(i, 8)))
            return false;
    }
    return IsPlainByByte(text.substr(i));
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string_view ToXmlSafeText(std::string_view text, std::string& storage) {
    if (NeedsNoChange(text))
        return text;
    const bool utf8 = IsValidUtf8(text);
    storage.clear();
    storage.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        std::size_t length = 1;
        if (utf8) {
            length = Utf8SequenceLength(text, i, cp);
        } else {
            const auto b = static_cast<unsigned char>(text[i]);
            cp = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b;
        }
        if (IsXmlChar(cp))
            AppendUtf8(storage, cp);
        else
            AppendEscapedBytes(storage, text.substr(i, length));
        i += length;
    }
    return storage;
}
