#include "agents/ParserList.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The replacement with $1 to $9 taken by the groups' texts; a group that took no part in the
// match gives nothing.
std::string Substituted(std::string_view replacement, const CRegexMatch& match) {
    std::string out;
    out.reserve(replacement.size());
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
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

std::optional<ResultValues> CParserList::FirstMatch(std::string_view agent) {
    for (ParserEntry& entry : m_entries) {
        const std::optional<CRegexMatch> match = entry.regex.Search(agent);
        if (!match)
            continue;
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
    return std::nullopt;
}

std::vector<std::string> CParserList::CompileErrors() {
    std::vector<std::string> errors;
    for (ParserEntry& entry : m_entries) {
        if (const auto error = entry.regex.CompileError())
            errors.push_back(entry.regex.Pattern() + ": " + *error);
    }
    return errors;
}
