/*
 * Holds a parser list's entries in order and turns the first matching entry into result values.
 * FirstMatch asks the pattern set, built on first use and rebuilt after any Add, for candidate
 * indices in ascending order, and has PCRE2 try only those; when the set cannot tell, every entry
 * is tried in turn. A field's value comes from the entry's replacement with $n filled from groups,
 * else from its default group, trimmed, and absent when blank.
 */
#include "agents/ParserList.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists here, so find_last_not_of cannot fail: "  ab " gives first 2,
    // last 3, length 2, "ab".
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The replacement with $1 to $9 taken by the groups' texts; a group that took no part in the
// match gives nothing.
std::string Substituted(std::string_view replacement, const CRegexMatch& match) {
    std::string out;
    out.reserve(replacement.size());
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        // Only one digit follows $, so "$12" is group 1 followed by a literal "2"; a $ at the end
        // or before a non-digit stays as it is.
        if (c == '$' && i + 1 < replacement.size() && replacement[i + 1] >= '1' &&
            replacement[i + 1] <= '9') {
            out.append(match.Group(replacement[++i] - '0'));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> PresentIfNotBlank(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty())
        return std::nullopt;
    return std::string(trimmed);
}

} // namespace

void CParserList::Add(ParserEntry entry) {
    m_entries.push_back(std::move(entry));
    // Dropping a built set makes the next Set() gather this entry too.
    m_set.reset();
}

const CPatternSet& CParserList::Set() {
    if (!m_set) {
        m_set.emplace();
        for (const ParserEntry& entry : m_entries)
            m_set->Add(entry.regex.Pattern(), entry.regex.Caseless());
        m_set->Compile();
    }
    return *m_set;
}

std::size_t CParserList::PatternsTriedAlways() {
    return Set().Rejected();
}

std::optional<ResultValues> CParserList::FirstMatch(std::string_view agent) {
    const std::optional<std::vector<int>> candidates = Set().Candidates(agent);
    if (!candidates)
        return FirstMatchInOrder(agent);
    // The candidates are ascending list indices, so the first that matches is the same entry that
    // FirstMatchInOrder would find.
    for (const int index : *candidates) {
        if (auto values = Result(m_entries[static_cast<std::size_t>(index)], agent))
            return values;
    }
    return std::nullopt;
}

std::optional<ResultValues> CParserList::FirstMatchInOrder(std::string_view agent) {
    for (ParserEntry& entry : m_entries) {
        if (auto values = Result(entry, agent))
            return values;
    }
    return std::nullopt;
}

// The values entry gives for agent, none when its pattern does not match it.
std::optional<ResultValues> CParserList::Result(ParserEntry& entry, std::string_view agent) const {
    const std::optional<CRegexMatch> match = entry.regex.Search(agent);
    if (!match)
        return std::nullopt;
    ResultValues values;
    values.reserve(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::optional<std::string>& replacement = entry.replacements[i];
        const int group = m_fields[i].defaultGroup;
        if (replacement)
            values.push_back(PresentIfNotBlank(Substituted(*replacement, *match)));
        else
            values.push_back(group > 0 ? PresentIfNotBlank(match->Group(group)) : std::nullopt);
    }
    return values;
}

std::vector<std::string> CParserList::CompileErrors() {
    std::vector<std::string> errors;
    for (ParserEntry& entry : m_entries) {
        if (const auto error = entry.regex.CompileError())
            errors.push_back(entry.regex.Pattern() + ": " + *error);
    }
    return errors;
}
