#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Two neighbouring logs of a conversion that overlap in time: the later one in the order read
// starts before the one read just before it ends, as when a rotated set is given newest first.
struct LogOrderOverlap {
    std::size_t log = 0;   // the later one, as an index into the logs read; log - 1 is the earlier
    std::string firstDate; // its first readable date, as a record keeps it
    std::string previousLastDate; // the earlier log's last readable date, the later instant
};

// Watches the dates of several logs as a conversion reads them, one after the other, for logs
// given out of order. Dates compare as instants, their zones applied; lines without a readable
// date play no part, and a log without any overlaps neither neighbour. Keeps two dates per log,
// and a date's text is copied into storage that is already there, so a line allocates nothing.
class CLogOrderCheck {
public:
    // Forgets the logs of the conversion before.
    void Clear() { m_spans.clear(); }
    // The lines that follow are the next log's.
    void StartLog() { m_spans.emplace_back(); }
    // A line of the current log has the date text, which names instant.
    void NoteDate(std::int64_t instant, std::string_view text) {
        Span& span = m_spans.back();
        if (!span.first) {
            span.first = instant;
            span.firstText = text;
        }
        span.last = instant;
        span.lastText.assign(text);
    }

    // Every neighbouring pair where a log starts before the one before it ends, in the order read.
    std::vector<LogOrderOverlap> Overlaps() const;

private:
    struct Span {
        std::optional<std::int64_t> first;
        std::int64_t last = 0;
        std::string firstText, lastText;
    };
    std::vector<Span> m_spans; // one for each log started, in the order read
};
