#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A 64-bit FNV-1a hash of bytes added piece by piece: enough to tell one log, or one line, from
// another that is not the same, which is all it is asked (nobody forges a log to fool it).
class CTextHash {
public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            m_value ^= static_cast<unsigned char>(c);
            m_value *= kPrime;
        }
    }
    void Add(std::int64_t number) {
        for (int i = 0; i < 8; ++i) {
            m_value ^= static_cast<std::uint64_t>(number >> (8 * i)) & 0xFF;
            m_value *= kPrime;
        }
    }
    std::uint64_t Value() const { return m_value; }
    // Sixteen lower-case hex digits.
    std::string Text() const {
        constexpr char kDigits[] = "0123456789abcdef";
        std::string text(16, '0');
        for (int i = 15; i >= 0; --i)
            text[static_cast<std::size_t>(15 - i)] = kDigits[(m_value >> (4 * i)) & 0xF];
        return text;
    }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};
