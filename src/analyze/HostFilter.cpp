#include "analyze/HostFilter.h"

#include <algorithm>

namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

CHostIndex::CHostIndex(const CVisitorRows& rows) {
    std::size_t size = 0;
    for (const VisitorRowView row : rows)
        size += row.host.size();
    m_folded.reserve(size);
    m_starts.reserve(rows.size() + 1);
    for (const VisitorRowView row : rows) {
        m_starts.push_back(m_folded.size());
        m_folded += row.host;
    }
    m_starts.push_back(m_folded.size());
    std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), FoldAscii);
}

RowOrder CHostIndex::RowsContaining(std::span<const std::size_t> order,
                                    std::string_view text) const {
    // Searching for nothing would not find it in an empty host.
    if (text.empty())
        return RowOrder(order.begin(), order.end());
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    // Which rows match is worked out in file order, where the hosts lie one after the other;
    // only then is order walked.
    const std::size_t rowCount = m_starts.size() - 1;
    std::vector<bool> matches(rowCount);
    const std::string_view hosts = m_folded;
    for (std::size_t row = 0; row < rowCount; ++row)
        matches[row] =
            hosts.substr(m_starts[row], m_starts[row + 1] - m_starts[row]).find(folded) !=
            std::string_view::npos;
    RowOrder kept;
    std::copy_if(order.begin(), order.end(), std::back_inserter(kept),
                 [&](std::size_t row) { return matches[row]; });
    return kept;
}
