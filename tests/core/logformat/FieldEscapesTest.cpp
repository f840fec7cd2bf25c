#include <gtest/gtest.h>

#include "logformat/FieldEscapes.h"

// A field ends at the first copy of the next literal that no backslash escapes: a quote behind
// an odd run of backslashes belongs to the field, one behind an even run ends it.
TEST(FindFieldEnd, SkipsWhatABackslashEscapes) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view end;
        std::size_t expected;
    };
    constexpr std::size_t kNone = std::string_view::npos;
    const Case cases[] = {
        {"plain", R"(GET / HTTP/1.1" 200)", "\"", 14},
        {"an escaped quote", R"(a\"b" c)", "\"", 4},
        {"an escaped backslash, then the quote", R"(a\\" c)", "\"", 3},
        {"an escaped backslash and an escaped quote", R"(a\\\"b" c)", "\"", 6},
        {"a backslash at the start", R"(\"" c)", "\"", 2},
        {"a longer literal whose first byte is escaped", R"(x\" "y" "z)", "\" \"", 6},
        {"a longer literal not there", R"(x" y)", "\" \"", kNone},
        {"no end", "abc", " ", kNone},
        {"empty text", "", "\"", kNone},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(FindFieldEnd(test.text, test.end), test.expected);
    }
}
