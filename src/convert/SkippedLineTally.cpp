/*
 * Counts skipped lines by reason and in total, and keeps escaped samples of only the first
 * kMaxSamples, each cut to at most kSampleLength bytes at a UTF-8 character boundary.
 */
#include "convert/SkippedLineTally.h"

#include <array>

#include "text/ControlCharacters.h"

namespace {

// The line's first bytes, not ending inside a UTF-8 sequence.
std::string_view SampleOf(std::string_view line) {
    if (line.size() <= CSkippedLineTally::kSampleLength)
        return line;
    std::size_t cut = CSkippedLineTally::kSampleLength;
    // A byte of the form 10xxxxxx continues a UTF-8 sequence; stepping back over such bytes puts
    // the cut before the lead byte, so a character split at byte 200 is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    return line.substr(0, cut);
}

} // namespace

void CSkippedLineTally::Add(std::size_t log, std::int64_t lineNumber, SkipReason reason,
                            std::string_view line, std::string_view detail) {
    ++m_counts[static_cast<std::size_t>(reason)];
    ++m_nTotal;
    if (m_samples.size() < kMaxSamples)
        m_samples.push_back({log, lineNumber, reason, EscapeControlCharacters(SampleOf(line)),
                             EscapeControlCharacters(detail)});
}

void CSkippedLineTally::Clear() {
    m_counts.fill(0);
    m_nTotal = 0;
    m_samples.clear();
    m_samples.shrink_to_fit();
}
