/*
 * Escapes text for HTML by walking it one UTF-8 sequence at a time. SequenceAt checks and decodes
 * each sequence. The five markup characters become references, control code points become \xHH,
 * and every other valid sequence is copied byte for byte. A bad lead or sequence costs one U+FFFD,
 * and the walk resumes at the very next byte.
 */
#include "report/HtmlText.h"

#include <cstdint>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[i] and its code point, or 0 when the
// bytes there are none (overlong, a surrogate, past U+10FFFF, cut short).
struct Utf8Sequence {
    std::size_t length;
    char32_t codePoint;
};

Utf8Sequence SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) -> std::uint8_t {
        // Reading past the end yields 0, which is no continuation byte, so a sequence cut short
        // fails the loop's check.
        return i + k < text.size() ? static_cast<std::uint8_t>(text[i + k]) : 0;
    };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // Leads 0x80-0xC1 are continuation bytes or could only start overlong two-byte forms; leads
    // from 0xF5 up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return {0, 0};
        codePoint = codePoint << 6 | (byte(k) & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to U+D800,
    // a surrogate.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0};
    return {length, codePoint};
}

bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

void AppendVisibleControl(std::string& out, char32_t codePoint) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    // Every control code point is below 0xA0, so two hex digits suffice: U+0085 becomes \x85.
    out += kHex[(codePoint >> 4) & 0xF];
    out += kHex[codePoint & 0xF];
}

} // namespace

void AppendHtmlText(std::string& out, std::string_view text) {
    // Reserves enough for text that needs no escaping; replacements grow the string further.
    out.reserve(out.size() + text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence sequence = SequenceAt(text, i);
        if (sequence.length == 0) {
            out += kReplacementCharacter;
            ++i;
            continue;
        }
        switch (sequence.codePoint) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            if (IsControl(sequence.codePoint))
                AppendVisibleControl(out, sequence.codePoint);
            else
                out.append(text.substr(i, sequence.length));
        }
        i += sequence.length;
    }
}

std::string HtmlText(std::string_view text) {
    std::string out;
    AppendHtmlText(out, text);
    return out;
}
