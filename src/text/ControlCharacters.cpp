/*
 * Escapes each control byte as four characters, so a tab becomes \x09; bytes from 0x80 up pass
 * through, so UTF-8 text stays whole.
 */
#include "text/ControlCharacters.h"

std::string EscapeControlCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            escaped.append({'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]});
        else
            escaped.push_back(c);
    }
    return escaped;
}
