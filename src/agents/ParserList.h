#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agents/LazyRegex.h"
#include "agents/PatternSet.h"

// How one value of a parser's result is made: from the entry's replacement of that name when it
// has one, else from a capture group (0: from none, the value is then absent).
struct ResultField {
    std::string_view replacementKey;
    int defaultGroup;
};

// The values of one result, in the order of the parser's fields; a value that came out empty
// is absent.
using ResultValues = std::vector<std::optional<std::string>>;

// One entry of a parser list: its pattern and, per field, its replacement if it names one.
struct ParserEntry {
    CLazyRegex regex;
    std::vector<std::optional<std::string>> replacements;
};

// An ordered list of patterns of which the first to match an agent decides the result.
class CParserList {
public:
    explicit CParserList(std::span<const ResultField> fields) : m_fields(fields) {}

    std::span<const ResultField> Fields() const { return m_fields; }
    void Add(ParserEntry entry);
    std::size_t Size() const { return m_entries.size(); }

    // The result of the first entry whose pattern matches agent, none when no entry does.
    // The first call gathers the patterns into a set that skips those that cannot match.
    std::optional<ResultValues> FirstMatch(std::string_view agent);
    // The same result, found by trying every pattern in turn: what the set must agree with.
    std::optional<ResultValues> FirstMatchInOrder(std::string_view agent);
    // How many patterns the set leaves to be tried on every agent.
    std::size_t PatternsTriedAlways();
    // "pattern: reason" for each pattern PCRE2 cannot compile.
    std::vector<std::string> CompileErrors();

private:
    std::optional<ResultValues> Result(ParserEntry& entry, std::string_view agent) const;
    const CPatternSet& Set();

    std::span<const ResultField> m_fields;
    std::vector<ParserEntry> m_entries;
    std::optional<CPatternSet> m_set; // made on first use: loading stays quick
};
