#include "xml/XmlEscape.h"

#include <array>

namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet Escaped(std::string_view specials, std::string_view controlsKept) {
    ByteSet set{};
    for (int b = 0; b < 0x20; ++b)
        set[b] = controlsKept.find(static_cast<char>(b)) == std::string_view::npos;
    for (const char c : specials)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr ByteSet kAttributeEscapes = Escaped("&<\"", "");
constexpr ByteSet kTextEscapes = Escaped("&<>", "\t\n\r");

void AppendEscaped(std::string& out, std::string_view text, const ByteSet& escaped) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!escaped[b])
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
    out.append(text.data() + plain, text.size() - plain);
}

} // namespace

void AppendEscapedAttribute(std::string& out, std::string_view value) {
    AppendEscaped(out, value, kAttributeEscapes);
}

void AppendEscapedText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, kTextEscapes);
}
