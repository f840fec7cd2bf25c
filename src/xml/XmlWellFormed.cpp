#include "xml/XmlWellFormed.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "xml/XmlNameChar.h"
#include "xml/XmlText.h"

namespace {

// Thrown inside the checker only: the first fault ends the pass.
struct FaultAt {
    std::size_t offset;
    std::string reason;
};

using ByteSet = std::array<bool, 256>;

// Bytes that stop a scan over character data: the delimiters of the construct being read, and
// every byte that needs a closer look (C0 controls XML forbids, the start of a multi-byte
// UTF-8 sequence). Tab, LF and CR are ordinary characters.
constexpr ByteSet StopsAt(std::string_view delimiters) {
    ByteSet stops{};
    for (int b = 0; b < 0x20; ++b)
        stops[b] = b != '\t' && b != '\n' && b != '\r';
    for (int b = 0x80; b < 0x100; ++b)
        stops[b] = true;
    for (const char c : delimiters)
        stops[static_cast<unsigned char>(c)] = true;
    return stops;
}

constexpr ByteSet kTextStops = StopsAt("<&]");
constexpr ByteSet kDoubleQuotedStops = StopsAt("\"<&");
constexpr ByteSet kSingleQuotedStops = StopsAt("'<&");
constexpr ByteSet kDoubleLiteralStops = StopsAt("\"");
constexpr ByteSet kSingleLiteralStops = StopsAt("'");
constexpr ByteSet kCommentStops = StopsAt("-");
constexpr ByteSet kInstructionStops = StopsAt("?");
constexpr ByteSet kCdataStops = StopsAt("]");

// The ASCII name characters, looked up at a byte's cost: names in visitor logs are ASCII, and
// decoding each of their characters would slow the whole check. Bytes from 0x80 are false here
// and go to the full ranges.
constexpr ByteSet AsciiNameBytes(bool (*isNameCharacter)(char32_t)) {
    ByteSet bytes{};
    for (int b = 0; b < 0x80; ++b)
        bytes[b] = isNameCharacter(static_cast<char32_t>(b));
    return bytes;
}

constexpr ByteSet kNameStart = AsciiNameBytes(IsNameStartChar);
constexpr ByteSet kNameChar = AsciiNameBytes(IsNameChar);

// PubidChar: a public identifier is ASCII letters, digits, space, LF, CR and a few marks.
constexpr ByteSet PublicIdBytes() {
    ByteSet bytes{};
    for (int b = 0; b < 0x80; ++b)
        bytes[b] = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    for (const char c : std::string_view(" \r\n-'()+,./:=?;!*#@$_%"))
        bytes[static_cast<unsigned char>(c)] = true;
    return bytes;
}

constexpr ByteSet kPublicIdChars = PublicIdBytes();

constexpr bool IsSpace(unsigned char b) {
    return b == ' ' || b == '\t' || b == '\n' || b == '\r';
}

constexpr bool IsXmlChar(std::uint32_t cp) {
    if (cp < 0x20)
        return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return (cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// [A-Za-z] ([A-Za-z0-9._] | '-')*
bool IsEncodingName(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return !name.empty() && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) {
               return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
           });
}

// The code point of a valid UTF-8 sequence of two to four bytes.
char32_t CodePointOf(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence.front());
    char32_t cp = lead & (sequence.size() == 2 ? 0x1F : sequence.size() == 3 ? 0x0F : 0x07);
    for (const char continuation : sequence.substr(1))
        cp = (cp << 6) | (static_cast<unsigned char>(continuation) & 0x3F);
    return cp;
}

std::string CodePointName(std::uint32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

std::string ByteName(unsigned char b) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", static_cast<unsigned>(b));
    return name;
}

// A piece of the document for a message: short, and cut only between characters.
std::string Excerpt(std::string_view text) {
    constexpr std::size_t kLimit = 40;
    if (text.size() <= kLimit)
        return std::string(text);
    std::size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

// Names of one start tag's attributes, to find a repeated one: a linear search over the few a
// tag normally has, a hash set once a tag has many, so that no tag costs quadratic time.
class AttributeNames {
public:
    void Clear() {
        m_names.clear();
        if (!m_many.empty())
            m_many.clear();
    }

    // False when name is already there.
    bool Add(std::string_view name) {
        if (m_names.size() < kLinearSearchLimit) {
            if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
                return false;
            m_names.push_back(name);
            return true;
        }
        if (m_many.empty())
            m_many.insert(m_names.begin(), m_names.end());
        return m_many.insert(name).second;
    }

private:
    static constexpr std::size_t kLinearSearchLimit = 16;
    std::vector<std::string_view> m_names;
    std::unordered_set<std::string_view> m_many;
};

// One pass over a document; Check() throws FaultAt at the first fault. The open elements are
// kept on a stack of their own, so nesting depth costs memory, never recursion.
class WellFormednessChecker {
public:
    explicit WellFormednessChecker(std::string_view text) : m_text(text) {}

    // Content of the elements at depth goes into deeper as the check passes it.
    void ListContentAt(std::size_t depth, std::vector<XmlSpan>& deeper) {
        m_listedDepth = depth;
        m_deeper = &deeper;
    }

    void Check() {
        SkipByteOrderMark();
        if (LooksAt("<?xml") && m_pos + 5 < m_text.size() && IsSpace(Byte(m_pos + 5)))
            Declaration();
        bool rootSeen = false;
        bool doctypeSeen = false;
        for (;;) {
            SkipSpace();
            if (AtEnd())
                break;
            if (LooksAt("<!--")) {
                Comment();
            } else if (LooksAt("<?")) {
                ProcessingInstruction();
            } else if (LooksAt("<!DOCTYPE")) {
                if (rootSeen || doctypeSeen)
                    Fail(m_pos, rootSeen ? "DOCTYPE after the root element" : "a second DOCTYPE");
                Doctype();
                doctypeSeen = true;
            } else if (LooksAt("</")) {
                Fail(m_pos, "end tag without a start tag");
            } else if (LooksAt("<") && !LooksAt("<!")) {
                if (rootSeen)
                    Fail(m_pos, "more than one root element");
                rootSeen = true;
                StartTag();
                Content();
            } else {
                Fail(m_pos, "text outside the root element");
            }
        }
        if (!rootSeen)
            Fail(m_pos, "no document element found");
    }

private:
    unsigned char Byte(std::size_t offset) const {
        return static_cast<unsigned char>(m_text[offset]);
    }
    bool AtEnd() const { return m_pos == m_text.size(); }
    // A byte loop: the strings are short literals, and memcmp's call costs more than they do.
    bool LooksAt(std::string_view what) const {
        if (m_text.size() - m_pos < what.size())
            return false;
        for (std::size_t i = 0; i < what.size(); ++i)
            if (m_text[m_pos + i] != what[i])
                return false;
        return true;
    }
    bool LooksAtByte(char c) const { return !AtEnd() && m_text[m_pos] == c; }

    [[noreturn]] static void Fail(std::size_t offset, std::string reason) {
        throw FaultAt{offset, std::move(reason)};
    }

    void Expect(char c, std::size_t faultOffset, const char* reason) {
        if (!LooksAtByte(c))
            Fail(faultOffset, reason);
        ++m_pos;
    }

    // True when there was any.
    bool SkipSpace() {
        const std::size_t start = m_pos;
        while (!AtEnd() && IsSpace(Byte(m_pos)))
            ++m_pos;
        return m_pos != start;
    }

    void SkipByteOrderMark() {
        if (LooksAt("\xEF\xBB\xBF"))
            m_pos = 3;
        const bool utf16 = LooksAt("\xFE\xFF") || LooksAt("\xFF\xFE") ||
                           LooksAt(std::string_view("\0<", 2)) ||
                           LooksAt(std::string_view("<\0", 2));
        if (utf16)
            Fail(m_pos, "UTF-16 is not supported; a visitor log is UTF-8");
    }

    // Length of the valid UTF-8 sequence of an XML character at m_pos (a byte >= 0x80).
    std::size_t MultiByteCharacter() const {
        const unsigned char lead = Byte(m_pos);
        if (!m_asciiEncoding.empty())
            Fail(m_pos, "byte " + ByteName(lead) + " is not ASCII, but the declared encoding is '" +
                            Excerpt(m_asciiEncoding) + "'");
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const std::string_view sequence = m_text.substr(m_pos, length);
        if (!IsValidUtf8(sequence))
            Fail(m_pos, "invalid UTF-8 byte sequence");
        if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF")
            Fail(m_pos, "character " + CodePointName(sequence.back() == '\xBE' ? 0xFFFE : 0xFFFF) +
                            " is not allowed in XML");
        return length;
    }

    // Moves over character data up to the next delimiter in stops, or to the end; every
    // character on the way must be one XML allows.
    void ScanCharacters(const ByteSet& stops) {
        const char* const begin = m_text.data();
        const char* const end = begin + m_text.size();
        for (;;) {
            const char* p = begin + m_pos;
            while (p != end && !stops[static_cast<unsigned char>(*p)])
                ++p;
            m_pos = static_cast<std::size_t>(p - begin);
            if (p == end)
                return;
            const auto b = static_cast<unsigned char>(*p);
            if (b >= 0x80) {
                m_pos += MultiByteCharacter();
            } else if (b < 0x20) {
                Fail(m_pos, "character " + CodePointName(b) + " is not allowed in XML");
            } else {
                return;
            }
        }
    }

    // Length of the name character at m_pos (a NameStartChar when start), 0 when there is none.
    std::size_t NameCharacterLength(bool start) const {
        if (AtEnd())
            return 0;
        const unsigned char b = Byte(m_pos);
        if (b < 0x80)
            return (start ? kNameStart : kNameChar)[b] ? 1 : 0;
        const std::size_t length = MultiByteCharacter();
        const char32_t c = CodePointOf(m_text.substr(m_pos, length));
        return (start ? IsNameStartChar(c) : IsNameChar(c)) ? length : 0;
    }

    bool AtNameStart() const { return NameCharacterLength(true) != 0; }

    std::string_view Name(const char* missing) {
        if (!AtNameStart())
            Fail(m_pos, missing);
        return NameFromHere();
    }

    // The name (or name token) at m_pos, its first character known to be a name character.
    // Nothing that may follow a name is beyond ASCII, so such a character right after one is a
    // character the name may not hold.
    std::string_view NameFromHere() {
        const std::size_t start = m_pos;
        for (;;) {
            while (!AtEnd() && kNameChar[Byte(m_pos)])
                ++m_pos;
            if (AtEnd() || Byte(m_pos) < 0x80)
                return m_text.substr(start, m_pos - start);
            const std::size_t length = MultiByteCharacter();
            const char32_t c = CodePointOf(m_text.substr(m_pos, length));
            if (!IsNameChar(c))
                Fail(m_pos, "character " + CodePointName(c) + " is not allowed in a name");
            m_pos += length;
        }
    }

    // A reference at '&': one of the five predefined entities or a character reference to a
    // character XML allows. Nothing else is declared, so nothing else may be referred to, unless
    // the DOCTYPE names an external subset and the document does not call itself standalone:
    // the entity may then be declared there, as xmllint also allows. That subset is never read,
    // so such a reference is never expanded; the document keeps it as written.
    void Reference() {
        const std::size_t start = m_pos++;
        if (LooksAtByte('#')) {
            ++m_pos;
            const bool hex = LooksAtByte('x');
            m_pos += hex ? 1 : 0;
            std::uint32_t cp = 0;
            const std::size_t digits = m_pos;
            for (; !AtEnd(); ++m_pos) {
                const unsigned char b = Byte(m_pos);
                int digit;
                if (b >= '0' && b <= '9')
                    digit = b - '0';
                else if (hex && (b | 0x20) >= 'a' && (b | 0x20) <= 'f')
                    digit = (b | 0x20) - 'a' + 10;
                else
                    break;
                // Past U+10FFFF every value is as wrong as the next; stop before overflow.
                cp = std::min<std::uint32_t>(cp * (hex ? 16 : 10) + digit, 0x110000);
            }
            if (m_pos == digits || !LooksAtByte(';'))
                Fail(start, "malformed character reference");
            ++m_pos;
            if (!IsXmlChar(cp))
                Fail(start, "character reference '" + Excerpt(m_text.substr(start, m_pos - start)) +
                                "' is not allowed in XML");
            return;
        }
        if (!AtNameStart())
            Fail(start, "'&' that does not start a reference (write it as '&amp;')");
        const std::string_view name = Name("");
        if (!LooksAtByte(';'))
            Fail(start, "'&' that does not start a reference (write it as '&amp;')");
        ++m_pos;
        const bool predefined =
            name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        if (!predefined && (!m_externalSubset || m_standalone))
            Fail(start, "undefined entity '&" + Excerpt(name) + ";'");
    }

    // Element content, from just after the root's start tag to just after its end tag.
    void Content() {
        while (!m_open.empty()) {
            ScanCharacters(kTextStops);
            if (AtEnd())
                Fail(OffsetOf(m_open.back()) - 1,
                     "element '" + Excerpt(m_open.back()) + "' is not closed");
            if (LooksAtByte('&')) {
                Reference();
            } else if (LooksAtByte(']')) {
                if (LooksAt("]]>"))
                    Fail(m_pos, "']]>' in text");
                ++m_pos;
            } else if (LooksAt("</")) {
                EndTag();
            } else if (LooksAt("<!--")) {
                Comment();
            } else if (LooksAt("<![CDATA[")) {
                Cdata();
            } else if (LooksAt("<?")) {
                ProcessingInstruction();
            } else if (LooksAt("<!")) {
                Fail(m_pos, "'<!' in an element starts neither a comment nor a CDATA section");
            } else {
                StartTag();
            }
        }
    }

    void StartTag() {
        const std::size_t start = m_pos++;
        const std::string_view name = Name("'<' that does not start a tag (write it as '&lt;')");
        m_attributes.Clear();
        for (;;) {
            const bool spaced = SkipSpace();
            if (AtEnd())
                Fail(start, "start tag of '" + Excerpt(name) + "' is not closed");
            if (LooksAtByte('>')) {
                ++m_pos;
                m_open.push_back(name);
                if (m_open.size() == m_listedDepth)
                    m_contentStart = m_pos;
                return;
            }
            if (LooksAt("/>")) {
                m_pos += 2;
                return;
            }
            if (!spaced || !AtNameStart())
                Fail(m_pos, "malformed start tag of '" + Excerpt(name) + "'");
            const std::size_t attributeStart = m_pos;
            const std::string_view attribute = Name("");
            if (!m_attributes.Add(attribute))
                Fail(attributeStart,
                     "attribute '" + Excerpt(attribute) + "' repeated on '" + Excerpt(name) + "'");
            SkipSpace();
            Expect('=', m_pos, "attribute without a value");
            SkipSpace();
            AttributeValue(start);
        }
    }

    void AttributeValue(std::size_t tagStart) {
        if (!LooksAtByte('"') && !LooksAtByte('\''))
            Fail(m_pos, "attribute value without quotes");
        const char quote = m_text[m_pos++];
        const ByteSet& stops = quote == '"' ? kDoubleQuotedStops : kSingleQuotedStops;
        for (;;) {
            ScanCharacters(stops);
            if (AtEnd())
                Fail(tagStart, "start tag is not closed");
            if (LooksAtByte(quote)) {
                ++m_pos;
                return;
            }
            if (LooksAtByte('<'))
                Fail(m_pos, "'<' in an attribute value (write it as '&lt;')");
            Reference();
        }
    }

    void EndTag() {
        const std::size_t start = m_pos;
        m_pos += 2;
        const std::string_view name = Name("malformed end tag");
        SkipSpace();
        Expect('>', m_pos, "malformed end tag");
        if (name != m_open.back())
            Fail(start, "end tag '" + Excerpt(name) + "' does not match start tag '" +
                            Excerpt(m_open.back()) + "'");
        if (m_open.size() == m_listedDepth && start > m_contentStart)
            m_deeper->push_back({m_contentStart, start});
        m_open.pop_back();
    }

    void Comment() {
        const std::size_t start = m_pos;
        m_pos += 4;
        for (;;) {
            ScanCharacters(kCommentStops);
            if (AtEnd())
                Fail(start, "comment is not closed");
            if (LooksAt("--")) {
                if (!LooksAt("-->"))
                    Fail(m_pos, "'--' inside a comment");
                m_pos += 3;
                return;
            }
            ++m_pos;
        }
    }

    // Moves past the first end at or after m_pos, every character on the way checked; what
    // began at start and never ends fails with unclosed.
    void SkipThrough(const ByteSet& stops, std::string_view end, std::size_t start,
                     const char* unclosed) {
        for (;;) {
            ScanCharacters(stops);
            if (AtEnd())
                Fail(start, unclosed);
            if (LooksAt(end)) {
                m_pos += end.size();
                return;
            }
            ++m_pos;
        }
    }

    void Cdata() {
        const std::size_t start = m_pos;
        m_pos += 9;
        SkipThrough(kCdataStops, "]]>", start, "CDATA section is not closed");
    }

    void ProcessingInstruction() {
        const std::size_t start = m_pos;
        m_pos += 2;
        const std::string_view target = Name("processing instruction without a target");
        if (EqualsIgnoringCase(target, "xml"))
            Fail(start, target == "xml" ? "XML declaration not at the start of the document"
                                        : "reserved processing instruction target '" +
                                              std::string(target) + "'");
        if (!AtEnd() && !LooksAt("?>") && !SkipSpace())
            Fail(m_pos, "malformed processing instruction");
        SkipThrough(kInstructionStops, "?>", start, "processing instruction is not closed");
    }

    // The XML declaration, known to start at m_pos: version, then optionally encoding and
    // standalone, in that order.
    void Declaration() {
        const std::size_t start = m_pos;
        m_pos += 5;
        SkipSpace();
        if (!LooksAt("version"))
            Fail(m_pos, "XML declaration without a version");
        m_pos += 7;
        const std::size_t versionAt = DeclarationValueStart();
        const std::string_view version = DeclarationValue(start);
        if (version.size() < 3 || !version.starts_with("1.") ||
            version.find_first_not_of("0123456789", 2) != std::string_view::npos)
            Fail(versionAt, "unsupported XML version");
        bool spaced = SkipSpace();
        if (spaced && LooksAt("encoding")) {
            m_pos += 8;
            const std::size_t encodingAt = DeclarationValueStart();
            const std::string_view encoding = DeclarationValue(start);
            if (!IsEncodingName(encoding))
                Fail(encodingAt, "malformed encoding name");
            const bool ascii =
                EqualsIgnoringCase(encoding, "US-ASCII") || EqualsIgnoringCase(encoding, "ASCII");
            if (!ascii && !EqualsIgnoringCase(encoding, "UTF-8"))
                Fail(encodingAt, "encoding '" + Excerpt(encoding) +
                                     "' is not supported; a visitor log is UTF-8");
            if (ascii)
                m_asciiEncoding = encoding;
            spaced = SkipSpace();
        }
        if (spaced && LooksAt("standalone")) {
            m_pos += 10;
            const std::size_t standaloneAt = DeclarationValueStart();
            const std::string_view standalone = DeclarationValue(start);
            if (standalone != "yes" && standalone != "no")
                Fail(standaloneAt, "standalone must be 'yes' or 'no'");
            m_standalone = standalone == "yes";
            SkipSpace();
        }
        if (!LooksAt("?>"))
            Fail(m_pos, "malformed XML declaration");
        m_pos += 2;
    }

    // Moves over the '=' of a pseudo-attribute; its quoted value starts at the offset returned.
    std::size_t DeclarationValueStart() {
        SkipSpace();
        Expect('=', m_pos, "malformed XML declaration");
        SkipSpace();
        return m_pos;
    }

    std::string_view DeclarationValue(std::size_t declarationStart) {
        if (!LooksAtByte('"') && !LooksAtByte('\''))
            Fail(m_pos, "malformed XML declaration");
        const char quote = m_text[m_pos++];
        const std::size_t close = m_text.find(quote, m_pos);
        if (close == std::string_view::npos)
            Fail(declarationStart, "XML declaration is not closed");
        const std::string_view value = m_text.substr(m_pos, close - m_pos);
        m_pos = close + 1;
        return value;
    }

    // <!DOCTYPE name, an external id that is never fetched, and an internal subset that must
    // not declare entities: their expansion is where XML parsers have been made to blow up or
    // leak files, and a visitor log has no use for them.
    void Doctype() {
        m_doctypeStart = m_pos;
        m_pos += 9;
        RequireSpace("malformed DOCTYPE");
        Name("malformed DOCTYPE");
        const bool spaced = SkipSpace();
        if (spaced && (LooksAt("SYSTEM") || LooksAt("PUBLIC"))) {
            ExternalId(false, "malformed DOCTYPE");
            m_externalSubset = true;
            SkipSpace();
        }
        if (LooksAtByte('[')) {
            ++m_pos;
            InternalSubset();
            SkipSpace();
        }
        if (AtEnd())
            Fail(m_doctypeStart, "DOCTYPE is not closed");
        Expect('>', m_pos, "malformed DOCTYPE");
    }

    // What is at m_pos cannot go on the DOCTYPE or declaration being read. A '%' there is a
    // parameter entity reference, which nothing here declares.
    [[noreturn]] void FailInDoctype(const char* malformed) const {
        if (AtEnd())
            Fail(m_doctypeStart, "DOCTYPE is not closed");
        Fail(m_pos, LooksAtByte('%') ? "parameter entity references are not supported" : malformed);
    }

    void RequireSpace(const char* malformed) {
        if (!SkipSpace())
            FailInDoctype(malformed);
    }

    // SYSTEM and a literal, or PUBLIC, a public id and a literal, which a notation may leave out.
    void ExternalId(bool publicIdAlone, const char* malformed) {
        const bool system = LooksAt("SYSTEM");
        if (!system && !LooksAt("PUBLIC"))
            FailInDoctype(malformed);
        m_pos += 6;
        RequireSpace(malformed);
        if (!system) {
            PublicIdLiteral(malformed);
            const bool spaced = SkipSpace();
            const bool literal = LooksAtByte('"') || LooksAtByte('\'');
            if (publicIdAlone && !literal)
                return;
            if (!spaced)
                FailInDoctype(malformed);
        }
        Literal(malformed);
    }

    void Literal(const char* malformed) {
        if (!LooksAtByte('"') && !LooksAtByte('\''))
            FailInDoctype(malformed);
        const char quote = m_text[m_pos++];
        ScanCharacters(quote == '"' ? kDoubleLiteralStops : kSingleLiteralStops);
        if (AtEnd())
            Fail(m_doctypeStart, "DOCTYPE is not closed");
        ++m_pos;
    }

    void PublicIdLiteral(const char* malformed) {
        if (!LooksAtByte('"') && !LooksAtByte('\''))
            FailInDoctype(malformed);
        const char quote = m_text[m_pos++];
        while (!AtEnd() && m_text[m_pos] != quote && kPublicIdChars[Byte(m_pos)])
            ++m_pos;
        if (AtEnd())
            Fail(m_doctypeStart, "DOCTYPE is not closed");
        if (m_text[m_pos] != quote)
            Fail(m_pos, "malformed public identifier");
        ++m_pos;
    }

    void InternalSubset() {
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail(m_doctypeStart, "DOCTYPE is not closed");
            if (LooksAtByte(']')) {
                ++m_pos;
                return;
            }
            if (LooksAt("<!ENTITY"))
                Fail(m_pos, "entity declarations are not supported");
            if (LooksAtByte('%'))
                Fail(m_pos, "parameter entity references are not supported");
            if (LooksAt("<!--"))
                Comment();
            else if (LooksAt("<?"))
                ProcessingInstruction();
            else if (LooksAt("<!ELEMENT"))
                ElementDeclaration();
            else if (LooksAt("<!ATTLIST"))
                AttributeListDeclaration();
            else if (LooksAt("<!NOTATION"))
                NotationDeclaration();
            else
                Fail(m_pos, "malformed DOCTYPE");
        }
    }

    std::string_view DeclarationName(const char* malformed) {
        if (!AtNameStart())
            FailInDoctype(malformed);
        return NameFromHere();
    }

    void EndOfDeclaration(const char* malformed) {
        SkipSpace();
        if (!LooksAtByte('>'))
            FailInDoctype(malformed);
        ++m_pos;
    }

    // <!ELEMENT name EMPTY>, ANY, mixed content or a model of child elements.
    void ElementDeclaration() {
        constexpr const char* malformed = "malformed element declaration";
        m_pos += 9;
        RequireSpace(malformed);
        DeclarationName(malformed);
        RequireSpace(malformed);
        if (LooksAtByte('(')) {
            ++m_pos;
            SkipSpace();
            if (LooksAt("#PCDATA"))
                MixedContent(malformed);
            else
                ChildElements(malformed);
        } else {
            const std::size_t keywordAt = m_pos;
            const std::string_view keyword = DeclarationName(malformed);
            if (keyword != "EMPTY" && keyword != "ANY")
                Fail(keywordAt, malformed);
        }
        EndOfDeclaration(malformed);
    }

    // From #PCDATA: (#PCDATA), (#PCDATA)*, or (#PCDATA | name | ...)* where the '*' is a must.
    void MixedContent(const char* malformed) {
        m_pos += 7;
        bool named = false;
        for (SkipSpace(); LooksAtByte('|'); SkipSpace()) {
            ++m_pos;
            SkipSpace();
            DeclarationName(malformed);
            named = true;
        }
        if (!LooksAtByte(')'))
            FailInDoctype(malformed);
        ++m_pos;
        if (LooksAtByte('*'))
            ++m_pos;
        else if (named)
            FailInDoctype(malformed);
    }

    // From the first particle after '(': names and groups, each group a choice ('|') or a
    // sequence (','), never both, and any of them marked '?', '*' or '+'. Groups nest on a stack
    // of their separators rather than by recursion, so that a deep model costs memory only.
    void ChildElements(const char* malformed) {
        // Of the open groups, innermost last; '\0' until a group has a second particle.
        std::vector<char> separators(1, '\0');
        for (;;) {
            SkipSpace();
            if (LooksAtByte('(')) {
                ++m_pos;
                separators.push_back('\0');
                continue;
            }
            DeclarationName(malformed);
            SkipOccurrence();
            for (SkipSpace(); LooksAtByte(')'); SkipSpace()) {
                ++m_pos;
                SkipOccurrence();
                separators.pop_back();
                if (separators.empty())
                    return;
            }
            const char separator = AtEnd() ? '\0' : m_text[m_pos];
            if ((separator != ',' && separator != '|') ||
                (separators.back() != '\0' && separators.back() != separator))
                FailInDoctype(malformed);
            separators.back() = separator;
            ++m_pos;
        }
    }

    void SkipOccurrence() {
        if (LooksAtByte('?') || LooksAtByte('*') || LooksAtByte('+'))
            ++m_pos;
    }

    // <!ATTLIST element, then name, type and default of each attribute. A default value is
    // refused as entity declarations are: it would put in the document an attribute the text
    // does not show, and a visitor log is read as it is written. #REQUIRED and #IMPLIED add
    // nothing and are taken.
    void AttributeListDeclaration() {
        constexpr const char* malformed = "malformed attribute-list declaration";
        m_pos += 9;
        RequireSpace(malformed);
        DeclarationName(malformed);
        for (;;) {
            const bool spaced = SkipSpace();
            if (LooksAtByte('>')) {
                ++m_pos;
                return;
            }
            if (!spaced)
                FailInDoctype(malformed);
            const std::string_view attribute = DeclarationName(malformed);
            RequireSpace(malformed);
            AttributeType(malformed);
            RequireSpace(malformed);
            if (LooksAt("#REQUIRED"))
                m_pos += 9;
            else if (LooksAt("#IMPLIED"))
                m_pos += 8;
            else if (LooksAt("#FIXED") || LooksAtByte('"') || LooksAtByte('\''))
                Fail(m_pos,
                     "default value of attribute '" + Excerpt(attribute) + "' is not supported");
            else
                FailInDoctype(malformed);
        }
    }

    // CDATA, a tokenized type, an enumeration of name tokens, or NOTATION and a list of names.
    void AttributeType(const char* malformed) {
        if (LooksAtByte('(')) {
            Alternatives(true, malformed);
            return;
        }
        const std::size_t typeAt = m_pos;
        const std::string_view type = DeclarationName(malformed);
        if (type == "NOTATION") {
            RequireSpace(malformed);
            Alternatives(false, malformed);
            return;
        }
        static constexpr std::string_view kTypes[] = {"CDATA",  "ID",       "IDREF",   "IDREFS",
                                                      "ENTITY", "ENTITIES", "NMTOKEN", "NMTOKENS"};
        if (std::ranges::find(kTypes, type) == std::end(kTypes))
            Fail(typeAt, malformed);
    }

    // ( a | b | ... ) of names or, with nameTokens, of name tokens, which may start with any
    // name character.
    void Alternatives(bool nameTokens, const char* malformed) {
        if (!LooksAtByte('('))
            FailInDoctype(malformed);
        ++m_pos;
        for (;;) {
            SkipSpace();
            if (NameCharacterLength(!nameTokens) == 0)
                FailInDoctype(malformed);
            NameFromHere();
            SkipSpace();
            if (LooksAtByte(')')) {
                ++m_pos;
                return;
            }
            if (!LooksAtByte('|'))
                FailInDoctype(malformed);
            ++m_pos;
        }
    }

    // <!NOTATION name and a SYSTEM or PUBLIC id, which is only a name: nothing is fetched.
    void NotationDeclaration() {
        constexpr const char* malformed = "malformed notation declaration";
        m_pos += 10;
        RequireSpace(malformed);
        DeclarationName(malformed);
        RequireSpace(malformed);
        ExternalId(true, malformed);
        EndOfDeclaration(malformed);
    }

    std::size_t OffsetOf(std::string_view part) const {
        return static_cast<std::size_t>(part.data() - m_text.data());
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::vector<std::string_view> m_open; // names of the open elements, innermost last
    AttributeNames m_attributes;
    std::size_t m_listedDepth = 0; // none: the root element is level 1
    std::vector<XmlSpan>* m_deeper = nullptr;
    std::size_t m_contentStart = 0;   // of the open element at m_listedDepth
    std::string_view m_asciiEncoding; // the declared encoding when it is ASCII
    bool m_standalone = false;        // standalone="yes"
    bool m_externalSubset = false;    // the DOCTYPE names one
    std::size_t m_doctypeStart = 0;
};

} // namespace

namespace {

std::optional<XmlFault> RunCheck(WellFormednessChecker& checker, std::string_view text) {
    try {
        checker.Check();
        return std::nullopt;
    } catch (const FaultAt& fault) {
        return XmlFault{fault.reason, LineAt(text, fault.offset)};
    }
}

} // namespace

std::optional<XmlFault> FindWellFormednessFault(std::string_view text) {
    WellFormednessChecker checker(text);
    return RunCheck(checker, text);
}

std::optional<XmlFault> FindWellFormednessFault(std::string_view text, std::size_t depth,
                                                std::vector<XmlSpan>& deeper) {
    WellFormednessChecker checker(text);
    checker.ListContentAt(depth, deeper);
    return RunCheck(checker, text);
}

std::size_t LineAt(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    const std::string_view before = text.substr(0, offset);
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] == '\n' ||
            (before[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
    return line;
}
