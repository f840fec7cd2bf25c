#include "cli/OutputFormats.h"

#include <optional>

#include "xml/XmlText.h"

namespace {

// One character written as \uXXXX and the bytes it takes in UTF-8.
struct JsonEscape {
    char16_t codePoint;
    std::size_t bytes;
};

// U+0080-U+009F and U+2028/U+2029 at text[i] of valid UTF-8: JSON allows them raw, but a
// terminal obeys the first as controls and JavaScript reads the others as line breaks.
std::optional<JsonEscape> PasteHazardAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) -> char16_t {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
    };
    if (byte(i) == 0xC2 && byte(i + 1) < 0xA0)
        return JsonEscape{byte(i + 1), 2};
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9))
        return JsonEscape{static_cast<char16_t>(0x2028 + (byte(i + 2) - 0xA8)), 3};
    return std::nullopt;
}

void PrintJsonEscape(std::ostream& out, char16_t codePoint) {
    static constexpr char kHex[] = "0123456789abcdef";
    out << "\\u" << kHex[codePoint >> 12] << kHex[(codePoint >> 8) & 0xF]
        << kHex[(codePoint >> 4) & 0xF] << kHex[codePoint & 0xF];
}

} // namespace

void PrintCell(std::ostream& out, std::string_view text, std::size_t width, bool alignRight) {
    const std::string padding(width - DisplayWidth(text), ' ');
    if (alignRight)
        out << padding << text;
    else
        out << text << padding;
}

void PrintJsonString(std::ostream& out, std::string_view text) {
    std::string storage;
    // A hand-edited file may hold bytes that are not UTF-8; JSON must be.
    if (!IsValidUtf8(text))
        text = ToXmlSafeText(text, storage);
    out << '"';
    // Printable ASCII other than the quote and the backslash goes out as it is, a run at a time:
    // a character at a time through the stream took most of a large file's output.
    const auto plain = [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (plain(text[i])) {
            std::size_t end = i + 1;
            while (end < text.size() && plain(text[end]))
                ++end;
            out.write(text.data() + i, static_cast<std::streamsize>(end - i));
            i = end - 1;
            continue;
        }
        const char c = text[i];
        switch (c) {
        case '"':
            out << "\\\"";
            break;
        case '\\':
            out << "\\\\";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                PrintJsonEscape(out, static_cast<unsigned char>(c));
            } else if (const auto escape = PasteHazardAt(text, i)) {
                PrintJsonEscape(out, escape->codePoint);
                i += escape->bytes - 1;
            } else {
                out << c;
            }
        }
    }
    out << '"';
}
