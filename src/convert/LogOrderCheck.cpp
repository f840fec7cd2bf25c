/*
 * Compares each log's first date with the previous log's last date, in read order, and reports
 * every pair where the later log starts earlier.
 */
#include "convert/LogOrderCheck.h"

std::vector<LogOrderOverlap> CLogOrderCheck::Overlaps() const {
    std::vector<LogOrderOverlap> overlaps;
    for (std::size_t log = 1; log < m_spans.size(); ++log) {
        const Span& previous = m_spans[log - 1];
        const Span& span = m_spans[log];
        if (previous.first && span.first && *span.first < previous.last)
            overlaps.push_back({log, span.firstText, previous.lastText});
    }
    return overlaps;
}
