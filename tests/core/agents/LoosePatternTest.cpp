#include <gtest/gtest.h>

#include <string>

#include "agents/LoosePattern.h"

namespace {

struct LooseCase {
    const char* pattern;
    const char* loose;
};

// Only a repeat with a range opens; escapes and classes are read as such, so that a brace in
// them is never taken for a repeat, and what is not a range repeat stays as written.
constexpr LooseCase kCases[] = {
    {"", ""},
    {"Bot/(\\d+)", "Bot/(\\d+)"},
    {"[^;]{0,200}", "[^;]*"},
    {"[^;]{1,200}?;", "[^;]*?;"},
    {"\\w{1,20}", "\\w*"},
    {"a{2,}b", "a*b"},
    {"a{3}b", "a{3}b"},
    {"a{,3}b", "a{,3}b"},
    {"a{x,3}", "a{x,3}"},
    {"a{1,3", "a{1,3"},
    {"a\\{1,3}", "a\\{1,3}"},
    {"[{1,3}]x", "[{1,3}]x"},
    {"[]{1,3}]x", "[]{1,3}]x"},
    {"[^]{1,3}]x", "[^]{1,3}]x"},
    {"[\\]{1,3}]x", "[\\]{1,3}]x"},
    {"[a]{1,3}", "[a]*"},
    {"[[:alpha:]{1,3}]x{1,2}", "[[:alpha:]{1,3}]x*"},
    {"[[:alpha:]]{1,3}", "[[:alpha:]]*"},
    {"\\Q{1,3}\\Ex{1,2}", "\\Q{1,3}\\Ex*"},
    {"\\Q{1,3}", "\\Q{1,3}"},
    {"(?:ab){0,2}(c)", "(?:ab)*(c)"},
    {"x{0,9}y{0,9}", "x*y*"},
    {"trailing\\", "trailing\\"},
    {"[unclosed{1,2}", "[unclosed{1,2}"},
};

TEST(AgentLoosePattern, OpensOnlyRangeRepeats) {
    for (const LooseCase& c : kCases)
        EXPECT_EQ(LoosePattern(c.pattern), c.loose) << c.pattern;
}

} // namespace
