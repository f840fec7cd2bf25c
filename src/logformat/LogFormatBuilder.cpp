/*
 * Builds a CLogFormat's parts from a compiler's calls: AddLiteral and AddField come in the order
 * the format string reads, then Finish. Each part has a rank at the same index in m_ranks. Finish
 * settles fields that compete for one record slot and leaves the losers as Ignored fields, so
 * their text is still read and skipped. It then moves the parts into the format.
 */
#include "logformat/LogFormatBuilder.h"

#include <algorithm>

namespace {

// Fields that give the record the same thing; a format keeps one of each.
int SlotOf(FieldTarget target) {
    // A time read by pattern competes with a %t-style date, a path with a whole URL, and arguments
    // with a query.
    switch (target) {
    case FieldTarget::PatternDate:
        return static_cast<int>(FieldTarget::LoggedDate);
    case FieldTarget::UrlPath:
        return static_cast<int>(FieldTarget::Url);
    case FieldTarget::Arguments:
        return static_cast<int>(FieldTarget::Query);
    default:
        return static_cast<int>(target);
    }
}

bool Has(const std::vector<FormatPart>& parts, FieldTarget target) {
    return std::any_of(parts.begin(), parts.end(), [target](const FormatPart& part) {
        return !part.isLiteral && part.target == target;
    });
}

void Ignore(std::vector<FormatPart>& parts, std::initializer_list<FieldTarget> targets) {
    for (FormatPart& part : parts)
        if (!part.isLiteral &&
            std::find(targets.begin(), targets.end(), part.target) != targets.end())
            part.target = FieldTarget::Ignored;
}

} // namespace

void LogFormatBuilder::AddLiteral(std::string_view text) {
    if (text.empty())
        return;
    // Adjacent literal pieces merge into one part, so Parse compares one literal between fields
    // even when a compiler adds them one byte at a time.
    if (m_parts.empty() || !m_parts.back().isLiteral) {
        FormatPart literal;
        literal.isLiteral = true;
        m_parts.push_back(std::move(literal));
        // Literals get rank 0 so that m_ranks stays index-aligned with m_parts.
        m_ranks.push_back(0);
    }
    m_parts.back().literal += text;
}

std::optional<std::string> LogFormatBuilder::AddField(FieldTarget target, int rank,
                                                      std::string_view directive,
                                                      std::size_t position, StrftimeReader time,
                                                      std::string header) {
    // A query starts with its '?', so it can follow the path at once; a time's pattern says
    // where it ends.
    if (!m_parts.empty() && !m_parts.back().isLiteral && target != FieldTarget::Query &&
        m_parts.back().target != FieldTarget::PatternDate)
        return "'" + std::string(directive) + "' at position " + std::to_string(position) +
               " follows '" + m_parts.back().directive +
               "' with nothing between them to tell where one ends";
    FormatPart field;
    field.target = target;
    field.directive = directive;
    field.time = std::move(time);
    field.header = std::move(header);
    m_parts.push_back(std::move(field));
    m_ranks.push_back(rank);
    return std::nullopt;
}

std::variant<CLogFormat, std::string> LogFormatBuilder::Finish(FieldEscaping escaping) {
    if (m_parts.empty())
        return std::string("the format is empty");
    // The best of each slot: the lowest rank, the first of equals.
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        // Fields already ignored neither lose to nor beat other fields.
        if (m_parts[i].isLiteral || m_parts[i].target == FieldTarget::Ignored)
            continue;
        for (std::size_t j = 0; j < m_parts.size(); ++j) {
            if (j == i || m_parts[j].isLiteral || m_parts[j].target == FieldTarget::Ignored ||
                SlotOf(m_parts[j].target) != SlotOf(m_parts[i].target))
                continue;
            // The lower rank wins, and on equal rank the earlier field wins. For example, nginx's
            // $body_bytes_sent (rank 0) beside $bytes_sent (rank 1) leaves only the first giving
            // Bytes.
            if (m_ranks[j] < m_ranks[i] || (m_ranks[j] == m_ranks[i] && j < i)) {
                m_parts[i].target = FieldTarget::Ignored;
                break;
            }
        }
    }
    // The whole request line says more than its pieces; the whole URL more than path and query.
    if (Has(m_parts, FieldTarget::Request))
        Ignore(m_parts, {FieldTarget::Method, FieldTarget::Url, FieldTarget::UrlPath,
                         FieldTarget::Query, FieldTarget::Arguments, FieldTarget::Protocol});
    if (Has(m_parts, FieldTarget::Url))
        Ignore(m_parts, {FieldTarget::Query, FieldTarget::Arguments});
    // The parts are moved out, so the builder keeps no parts afterward.
    return CLogFormat(std::move(m_parts), escaping);
}
