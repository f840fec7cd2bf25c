#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "convert/TextIndex.h"

namespace {

// Texts added as a conversion adds them: each one not found yet gets the next number.
struct Indexed {
    std::vector<std::string> texts;
    CTextIndex index;
};

struct IndexCase {
    const char* name;
    std::vector<std::string> added;   // in this order; a repeated text keeps its first number
    std::vector<std::size_t> numbers; // the number each added text is found under
    // The hash the index is given. Add only while the index does not grow: it hashes the texts
    // again with CTextIndex::HashOf when it grows.
    std::function<std::size_t(std::string_view)> hashOf = CTextIndex::HashOf;
};

std::vector<std::string> Numbered(std::size_t count) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i)
        texts.push_back("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    return texts;
}

std::vector<std::size_t> Counting(std::size_t count) {
    std::vector<std::size_t> numbers(count);
    for (std::size_t i = 0; i < count; ++i)
        numbers[i] = i;
    return numbers;
}

const IndexCase kIndexCases[] = {
    {"equal texts keep the first number", {"a", "b", "a", "c", "b", ""}, {0, 1, 0, 2, 1, 3}},
    {"texts that differ in their last byte", {"GET", "GEt", "GE", "GET "}, {0, 1, 2, 3}},
    // The index starts at 64 slots, three quarters full at most: many doublings on the way.
    {"growth through many doublings", Numbered(100000), Counting(100000)},
    {"every text on one hash: a run of probes, each text told apart by its own",
     {"x", "y", "z", "x", "w"},
     {0, 1, 2, 0, 3},
     [](std::string_view) { return std::size_t{7}; }},
    {"one tag, other slots",
     {"p", "q", "r", "q"},
     {0, 1, 2, 1},
     [](std::string_view text) { return std::size_t{0xABCDEF} << 40 | text.front(); }},
    {"probes wrap around the end of the slots",
     {"s", "t", "u"},
     {0, 1, 2},
     [](std::string_view) { return std::size_t{63}; }},
};

} // namespace

TEST(TextIndex, NumbersEachTextOnceAndFindsItUnderThatNumber) {
    for (const IndexCase& c : kIndexCases) {
        SCOPED_TRACE(c.name);
        Indexed indexed;
        const auto textOf = [&](std::size_t n) -> std::string_view { return indexed.texts[n]; };
        for (std::size_t i = 0; i < c.added.size(); ++i) {
            const std::string& text = c.added[i];
            const std::size_t hash = c.hashOf(text);
            std::optional<std::size_t> number = indexed.index.Find(text, hash, textOf);
            if (!number) {
                indexed.texts.push_back(text);
                number = indexed.index.Add(hash, textOf);
            }
            ASSERT_EQ(*number, c.numbers[i]) << text;
        }
        EXPECT_EQ(indexed.index.Size(), indexed.texts.size());
        for (std::size_t n = 0; n < indexed.texts.size(); ++n)
            ASSERT_EQ(indexed.index.Find(indexed.texts[n], c.hashOf(indexed.texts[n]), textOf), n);
        EXPECT_FALSE(indexed.index.Find("never added", c.hashOf("never added"), textOf));
    }
}

TEST(TextIndex, ClearedIndexStartsNumberingAgain) {
    std::vector<std::string> texts{"a", "b"};
    const auto textOf = [&](std::size_t n) -> std::string_view { return texts[n]; };
    CTextIndex index;
    for (const std::string& text : texts)
        index.Add(CTextIndex::HashOf(text), textOf);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_FALSE(index.Find("a", CTextIndex::HashOf("a"), textOf));
    texts = {"b"};
    EXPECT_EQ(index.Add(CTextIndex::HashOf("b"), textOf), 0u);
    EXPECT_EQ(index.Find("b", CTextIndex::HashOf("b"), textOf), 0u);
}
