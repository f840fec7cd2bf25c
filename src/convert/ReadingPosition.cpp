/*
 * Writes a ReadingPosition as key="value" pairs and reads it back, rejecting any value that does
 * not parse. The first line, the host and the options are percent-encoded with uppercase hex.
 * Numbers are written in decimal, and idle instants as a space-separated list with - for
 * kNoInstant. Reading splits the pairs into a map and requires the log, log-bytes, offset, line
 * and options keys. Optional fields that are absent keep their defaults.
 */
#include "convert/ReadingPosition.h"

#include <charconv>
#include <map>

namespace {

// Bytes kept as written: printable ASCII other than space, the percent sign, the quote that ends a
// value, and the characters <, >, & and ? that could end the instruction or read as markup.
bool IsPlain(unsigned char c) {
    return c > ' ' && c < 0x7F && c != '%' && c != '"' && c != '<' && c != '>' && c != '&' &&
           c != '?';
}

std::string PercentEncoded(std::string_view text) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsPlain(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // Each other byte becomes % and two uppercase hex digits, high nibble first: a space
            // (0x20) becomes %20, and byte 0xE9 becomes %E9.
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0xF];
        }
    }
    return encoded;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // A % needs two characters after it: in "ab%4", i is 2 and the size is 4, so 2 + 2 >= 4
        // rejects it.
        if (i + 2 >= text.size())
            return std::nullopt;
        const auto high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (!high || !low)
            return std::nullopt;
        // %4A decodes to 4 * 16 + 10 = 74, the byte J, and i then skips both digits.
        decoded += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return decoded;
}

std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, a value out of int64 range, or trailing characters as in "12x" all fail.
    // from_chars does accept a leading minus.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string InstantsText(const std::vector<std::int64_t>& instants) {
    std::string text;
    for (const std::int64_t instant : instants) {
        if (!text.empty())
            text += ' ';
        // kNoInstant is written as -, so {5, kNoInstant, 7} becomes "5 - 7".
        text += instant == ReadingPosition::kNoInstant ? "-" : std::to_string(instant);
    }
    return text;
}

std::optional<std::vector<std::int64_t>> ReadInstants(std::string_view text) {
    std::vector<std::int64_t> instants;
    while (!text.empty()) {
        // An empty item, as from a leading or doubled space, fails in Number. A single trailing
        // space simply ends the loop.
        const std::size_t blank = text.find(' ');
        const std::string_view item = text.substr(0, blank);
        if (item == "-") {
            instants.push_back(ReadingPosition::kNoInstant);
        } else {
            const std::optional<std::int64_t> instant = Number(item);
            if (!instant)
                return std::nullopt;
            instants.push_back(*instant);
        }
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    return instants;
}

// key="value" pairs, the values as written.
std::optional<std::map<std::string, std::string_view, std::less<>>>
ReadPairs(std::string_view value) {
    std::map<std::string, std::string_view, std::less<>> pairs;
    while (true) {
        const std::size_t start = value.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return pairs;
        value.remove_prefix(start);
        // A key runs up to the first =" and its value up to the next quote, which PercentEncoded
        // never leaves inside a value. The values are views into the input, so they live only as
        // long as it does.
        const std::size_t equals = value.find("=\"");
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::size_t close = value.find('"', equals + 2);
        if (close == std::string_view::npos)
            return std::nullopt;
        // For a duplicate key, emplace keeps the first value and ignores the later one.
        pairs.emplace(std::string(value.substr(0, equals)),
                      value.substr(equals + 2, close - equals - 2));
        value.remove_prefix(close + 1);
    }
}

} // namespace

std::string PositionInstructionValue(const ReadingPosition& position) {
    std::string value;
    const auto add = [&value](std::string_view key, std::string_view text) {
        if (!value.empty())
            value += ' ';
        value += key;
        value += "=\"";
        value += text;
        value += '"';
    };
    add("log", position.logIdentity);
    add("log-bytes", std::to_string(position.identityBytes));
    add("first-line", PercentEncoded(position.firstLine));
    add("offset", std::to_string(position.offset));
    add("line", position.lastLineHash);
    // lines and host are written only when known, and idle only when non-empty. A reader takes
    // their absence as -1, no host and an empty list.
    if (position.lines >= 0)
        add("lines", std::to_string(position.lines));
    if (position.previousHost)
        add("host", PercentEncoded(*position.previousHost));
    add("options", PercentEncoded(position.options));
    if (!position.lastInstants.empty())
        add("idle", InstantsText(position.lastInstants));
    return value;
}

std::optional<ReadingPosition> ReadPositionInstructionValue(std::string_view value) {
    const auto pairs = ReadPairs(value);
    if (!pairs)
        return std::nullopt;
    const auto find = [&](std::string_view key) -> std::optional<std::string_view> {
        const auto it = pairs->find(key);
        return it == pairs->end() ? std::nullopt : std::optional(it->second);
    };
    ReadingPosition position;
    const auto log = find("log"), bytes = find("log-bytes"), offset = find("offset"),
               line = find("line"), options = find("options");
    // The writer always emits these five keys, so a value lacking any of them was not written by
    // PositionInstructionValue.
    if (!log || !bytes || !offset || !line || !options)
        return std::nullopt;
    position.logIdentity = *log;
    position.lastLineHash = *line;
    const auto identityBytes = Number(*bytes), readTo = Number(*offset);
    auto optionsText = PercentDecoded(*options);
    if (!identityBytes || !readTo || !optionsText)
        return std::nullopt;
    position.identityBytes = *identityBytes;
    if (const auto firstLine = find("first-line")) {
        auto text = PercentDecoded(*firstLine);
        if (!text)
            return std::nullopt;
        position.firstLine = std::move(*text);
    }
    position.offset = *readTo;
    position.options = std::move(*optionsText);
    if (const auto lines = find("lines")) {
        const std::optional<std::int64_t> count = Number(*lines);
        // A negative count is rejected, because unknown (-1) is expressed by leaving lines out.
        if (!count || *count < 0)
            return std::nullopt;
        position.lines = *count;
    }
    if (const auto host = find("host")) {
        // The decoded optional is assigned directly, so a failed decode leaves it empty and
        // rejects the whole value.
        position.previousHost = PercentDecoded(*host);
        if (!position.previousHost)
            return std::nullopt;
    }
    if (const auto idle = find("idle")) {
        auto instants = ReadInstants(*idle);
        if (!instants)
            return std::nullopt;
        position.lastInstants = std::move(*instants);
    }
    return position;
}
