#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "xml/XmlText.h"

namespace {

using namespace std::string_view_literals;

// Readable form of bytes for failure messages: printable ASCII as is, the rest as \xHH.
std::string Show(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

// Decodes text as UTF-8 and checks every character against XML 1.0's Char production.
::testing::AssertionResult IsXmlSafe(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (!IsValidUtf8(text.substr(i, length)))
            return ::testing::AssertionFailure() << "not UTF-8 at byte " << i << ": " << Show(text);
        char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const bool allowed = cp == 0x09 || cp == 0x0A || cp == 0x0D ||
                             (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
                             (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!allowed)
            return ::testing::AssertionFailure()
                   << "character U+" << std::hex << static_cast<std::uint32_t>(cp)
                   << " not allowed in XML: " << Show(text);
        i += length;
    }
    return ::testing::AssertionSuccess();
}

std::string SafeText(std::string_view text) {
    std::string storage = "left over from an earlier call";
    return std::string(ToXmlSafeText(text, storage));
}

} // namespace

TEST(XmlText, IsValidUtf8RejectsEveryMalformedSequence) {
    const struct {
        std::string_view text;
        bool valid;
    } cases[] = {
        {""sv, true},
        {"plain ASCII"sv, true},
        {"caf\xC3\xA9"sv, true},                   // é
        {"\xE2\x82\xAC"sv, true},                  // €
        {"\xF0\x9F\x98\x80"sv, true},              // U+1F600
        {"\xF4\x8F\xBF\xBF"sv, true},              // U+10FFFF
        {"\xEF\xBF\xBF"sv, true},                  // U+FFFF is well-formed UTF-8
        {"a\0b"sv, true},
        {"caf\xE9"sv, false},                      // Latin-1 é
        {"\x80"sv, false},                         // lone continuation byte
        {"\xC3"sv, false},                         // truncated
        {"\xE2\x82"sv, false},                     // truncated
        {"\xF0\x9F\x98"sv, false},                 // truncated
        {"\xC3\x41"sv, false},                     // continuation missing
        {"\xC0\xAF"sv, false},                     // overlong '/'
        {"\xC1\xBF"sv, false},                     // overlong
        {"\xE0\x80\xAF"sv, false},                 // overlong
        {"\xF0\x80\x80\xAF"sv, false},             // overlong
        {"\xED\xA0\x80"sv, false},                 // surrogate U+D800
        {"\xED\xBF\xBF"sv, false},                 // surrogate U+DFFF
        {"\xF4\x90\x80\x80"sv, false},             // past U+10FFFF
        {"\xF8\x88\x80\x80\x80"sv, false},         // five-byte form
        {"\xFE"sv, false},
        {"\xFF"sv, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(Show(test.text));
        EXPECT_EQ(IsValidUtf8(test.text), test.valid);
    }
}

TEST(XmlText, ToXmlSafeTextKeepsUtf8AndMendsTheRest) {
    const struct {
        std::string_view text;
        std::string_view safe;
    } cases[] = {
        {""sv, ""sv},
        {"Mozilla/5.0 (X11) <a href=\"&\">"sv, "Mozilla/5.0 (X11) <a href=\"&\">"sv},
        {"tab\tLF\nCR\r"sv, "tab\tLF\nCR\r"sv},
        {"DEL\x7F"sv, "DEL\x7F"sv},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"sv, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"sv},
        // Forbidden control characters become \xHH, upper-case hex, one per byte.
        {"a\0b"sv, "a\\x00b"sv},
        {"\x01\x08\x0B\x0C\x1B\x1F"sv, "\\x01\\x08\\x0B\\x0C\\x1B\\x1F"sv},
        {"caf\xC3\xA9\x1B"sv, "caf\xC3\xA9\\x1B"sv},
        // U+FFFE and U+FFFF are not XML characters: their UTF-8 bytes are escaped.
        {"x\xEF\xBF\xBEy"sv, "x\\xEF\\xBF\\xBEy"sv},
        {"\xEF\xBF\xBF"sv, "\\xEF\\xBF\\xBF"sv},
        // Text that is not UTF-8 is read as Windows-1252, every byte one character.
        {"caf\xE9"sv, "caf\xC3\xA9"sv},
        {"\x80"sv, "\xE2\x82\xAC"sv},
        {"\x92"sv, "\xE2\x80\x99"sv},
        {"\x9F"sv, "\xC5\xB8"sv},
        {"\x81\x8D\x8F\x90\x9D"sv, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"sv},
        {"\xA0\xFF"sv, "\xC2\xA0\xC3\xBF"sv},
        {"\xE9\x01"sv, "\xC3\xA9\\x01"sv},
        // One bad byte makes the whole text Windows-1252, valid sequences included.
        {"\xC3\xA9\xE9"sv, "\xC3\x83\xC2\xA9\xC3\xA9"sv},
        // A truncated sequence at the end.
        {"abc\xE2\x82"sv, "abc\xC3\xA2\xE2\x80\x9A"sv},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(Show(test.text));
        const std::string safe = SafeText(test.text);
        EXPECT_EQ(Show(safe), Show(test.safe));
        EXPECT_TRUE(IsXmlSafe(safe));
    }
}

TEST(XmlText, ToXmlSafeTextOfAnyBytesIsXml) {
    // Every one- and two-byte text, then random longer ones with a fixed seed.
    for (int a = 0; a < 256; ++a) {
        const char one[] = {static_cast<char>(a)};
        ASSERT_TRUE(IsXmlSafe(SafeText(std::string_view(one, 1))));
        for (int b = 0; b < 256; ++b) {
            const char two[] = {static_cast<char>(a), static_cast<char>(b)};
            ASSERT_TRUE(IsXmlSafe(SafeText(std::string_view(two, 2))));
        }
    }
    std::mt19937 random(20001010);
    std::uniform_int_distribution<int> byte(0, 255), length(1, 40);
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : text)
            c = static_cast<char>(byte(random));
        ASSERT_TRUE(IsXmlSafe(SafeText(text)));
    }
}
