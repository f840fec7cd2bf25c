#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "xml/XmlEscape.h"

namespace {

struct ByteCase {
    char byte;
    std::string_view asText;      // as element text writes it
    std::string_view asAttribute; // as an attribute value writes it
};

// The bytes that are escaped, and their neighbours that are not, the near misses of a test that
// looks at eight bytes at once.
const ByteCase kBytes[] = {
    {'&', "&amp;", "&amp;"},   {'<', "&lt;", "&lt;"},     {'>', "&gt;", ">"},
    {'"', "\"", "&quot;"},     {'\'', "'", "'"},          {'\t', "\t", "&#09;"},
    {'\n', "\n", "&#10;"},     {'\r', "\r", "&#13;"},     {'\x01', "&#01;", "&#01;"},
    {'\x1f', "&#31;", "&#31;"}, {' ', " ", " "},          {'!', "!", "!"},
    {'%', "%", "%"},           {'=', "=", "="},           {'?', "?", "?"},
    {';', ";", ";"},           {'\x7f', "\x7f", "\x7f"},  {'\xc3', "\xc3", "\xc3"},
    {'\xff', "\xff", "\xff"},
};

} // namespace

// Each byte at every place of the first three words of a text, among plain letters and among
// bytes above 0x7F, comes out as written alone.
TEST(XmlEscape, EveryByteIsEscapedWhereverItFalls) {
    for (const ByteCase& test : kBytes) {
        for (const char filler : {'a', '\xa9'}) {
            for (std::size_t before = 0; before < 24; ++before) {
                SCOPED_TRACE(testing::Message() << "byte " << int(test.byte) << ", filler "
                                                << int(filler) << ", at " << before);
                const std::string head(before, filler), tail(23 - before, filler);
                const std::string text = head + test.byte + tail;
                std::string asText = "kept:", asAttribute = "kept:";
                AppendEscapedText(asText, text);
                AppendEscapedAttribute(asAttribute, text);
                EXPECT_EQ(asText, "kept:" + head + std::string(test.asText) + tail);
                EXPECT_EQ(asAttribute, "kept:" + head + std::string(test.asAttribute) + tail);
            }
        }
    }
}

TEST(XmlEscape, NeighbouringEscapesAndEmptyText) {
    std::string out;
    AppendEscapedText(out, "");
    EXPECT_EQ(out, "");
    AppendEscapedText(out, "<<&&>>\x02\x03 R&D <b>");
    EXPECT_EQ(out, "&lt;&lt;&amp;&amp;&gt;&gt;&#02;&#03; R&amp;D &lt;b&gt;");
}
