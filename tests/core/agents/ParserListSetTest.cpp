// The set only narrows which patterns PCRE2 tries; these agents sit where RE2 and PCRE2 read
// patterns or texts differently, and the first match must be the one trying every pattern in
// turn finds.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/ParserList.h"

namespace {

// One field, the name of the entry that matched.
constexpr std::array<ResultField, 1> kNameField{{{"name", 0}}};

struct Pattern {
    const char* regex;
    bool caseless;
};

CParserList ListOf(const std::vector<Pattern>& patterns) {
    CParserList list(kNameField);
    for (std::size_t i = 0; i < patterns.size(); ++i)
        list.Add({CLazyRegex(patterns[i].regex, patterns[i].caseless),
                  {std::string("p") + std::to_string(i)}});
    return list;
}

std::string Name(const std::optional<ResultValues>& values) {
    return values ? values->at(0).value_or("") : "none";
}

struct SetCase {
    std::string_view agent;
    const char* first;
};

struct ListCases {
    std::vector<Pattern> patterns;
    std::vector<SetCase> cases;
};

const std::vector<ListCases>& Tables() {
    using namespace std::string_view_literals;
    static const std::vector<ListCases> tables{
        // RE2 has no look-arounds or back-references: PCRE2 tries those on every agent.
        {{{"Foo(?!bar)", false}, {"(ab)\\1", false}, {"Foo|abab", false}},
         {{"Foobaz", "p0"}, {"Foobar abab", "p1"}, {"Foobar", "p2"}, {"nothing", "none"}}},
        // A bounded repeat RE2 reads as open: PCRE2 turns down what only the open one takes.
        {{{"^.{0,3}Bot", false}, {"Bot", false}},
         {{"abcBot", "p0"}, {"abcdBot", "p1"}, {"Bo t", "none"}}},
        // PCRE2's $ matches before a final newline, and its \s takes a vertical tab.
        {{{"Bot$", false}, {"a\\sb", false}, {"Bot", false}},
         {{"Bot\n", "p0"}, {"a\vb", "p1"}, {"Bot\nx", "p2"}, {"a\tb", "p1"}}},
        // Case folds only where asked, and only for ASCII letters in PCRE2.
        {{{"mobile", true}, {"MOBILE", false}, {"caf\xe9", true}, {"CAF", false}},
         {{"A MoBiLe", "p0"},
          {"MOBILE", "p0"},
          {"CAF\xc9", "p3"},
          {"caf\xe9", "p2"},
          {"Mobil", "none"}}},
        // Bytes beyond ASCII are neither digits nor word characters, and match one at a time.
        {{{"\\bX\\b", false}, {"\\d\\w", false}, {"^.$", false}, {"X", false}},
         {{"\xe9X\xe9", "p0"},
          {"aXb", "p3"},
          {"\xb2\xe9", "none"},
          {"1_", "p1"},
          {"\xff", "p2"},
          {"\xc3\xa9", "none"}}},
        // A brace that is not a repeat is a brace.
        {{{"a{,2}b", false}, {"a{", false}}, {{"a{,2}b", "p0"}, {"a{x", "p1"}}},
        // A pattern neither engine compiles never matches.
        {{{"(broken", false}, {"ok", false}}, {{"(broken ok", "p1"}}},
        // Embedded NUL bytes are part of the agent.
        {{{"a\\x00b", false}}, {{"xa\0b"sv, "p0"}, {"ab", "none"}}},
    };
    return tables;
}

TEST(AgentParserListSet, FirstMatchIsTheOneInOrder) {
    for (const ListCases& table : Tables()) {
        CParserList list = ListOf(table.patterns);
        for (const SetCase& c : table.cases) {
            const std::string shown(c.agent);
            EXPECT_EQ(Name(list.FirstMatch(c.agent)), c.first) << shown;
            EXPECT_EQ(Name(list.FirstMatchInOrder(c.agent)), c.first) << shown;
        }
    }
}

TEST(AgentParserListSet, CountsThePatternsRe2Rejects) {
    CParserList list = ListOf({{"Foo(?!bar)", false}, {"Foo", false}, {"(a)\\1", false}});
    EXPECT_EQ(list.PatternsTriedAlways(), 2u);
}

TEST(AgentParserListSet, PatternAddedAfterUseIsTried) {
    CParserList list = ListOf({{"first", false}});
    EXPECT_EQ(Name(list.FirstMatch("second")), "none");
    list.Add({CLazyRegex("second", false), {std::string("late")}});
    EXPECT_EQ(Name(list.FirstMatch("second")), "late");
}

} // namespace
