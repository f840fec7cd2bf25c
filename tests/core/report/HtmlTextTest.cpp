/*
 * Checks that HtmlText turns arbitrary log bytes into HTML text that cannot open or close markup.
 * Markup characters become entities, control bytes become visible upper-case \xHH escapes,
 * well-formed UTF-8 passes through unchanged, and malformed UTF-8 is replaced.
 */
#include <gtest/gtest.h>

#include "report/HtmlText.h"

TEST(HtmlText, LogTextCannotBecomeMarkupNorHideControlsNorBreakTheEncoding) {
    struct Case {
        const char* name;
        std::string text;
        const char* html;
    };
    // Malformed sequences are replaced byte by byte, not as a unit: the two-byte overlong form
    // gives two replacement sequences, the surrogate three, and a sequence cut short stops before
    // the '<' so it is still escaped.
    const Case cases[] = {
        {"plain", "10.0.0.1", "10.0.0.1"},
        {"markup characters", "<a href=\"x\">&'", "&lt;a href=&quot;x&quot;&gt;&amp;&#39;"},
        {"an element's end", "</svg></script>", "&lt;/svg&gt;&lt;/script&gt;"},
        {"C0 controls, tab and line breaks too", "a\x01\t\n\r\x1b[31m",
         "a\\x01\\x09\\x0A\\x0D\\x1B[31m"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7F"},
        {"C1 controls by their code point", "a\xc2\x85\xc2\x9b", "a\\x85\\x9B"},
        {"UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a stray byte",
         "a\xff"
         "b",
         "a\xef\xbf\xbd"
         "b"},
        {"an overlong form", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"a surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut short before markup", "\xe2\x82<", "\xef\xbf\xbd\xef\xbf\xbd&lt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlText(c.text), c.html) << c.name;
}
