#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logline/SkipReason.h"

// The lines a conversion skipped: how many for each reason, and the first few as samples. Its
// memory stays the same however many lines are skipped.
class CSkippedLineTally {
public:
    static constexpr std::size_t kMaxSamples = 100;
    static constexpr std::size_t kSampleLength = 200; // bytes of the line a sample keeps

    struct Sample {
        std::size_t log = 0;         // which of the logs read, as an index into their list
        std::int64_t lineNumber = 0; // within that log, from 1
        SkipReason reason = SkipReason::EmptyLine;
        std::string text;   // the line's start, control characters escaped
        std::string detail; // where the line does not match the log format, or ""
    };

    void Add(std::size_t log, std::int64_t lineNumber, SkipReason reason, std::string_view line,
             std::string_view detail = {});
    void Clear();

    std::int64_t Total() const { return m_nTotal; }
    std::int64_t Count(SkipReason reason) const {
        return m_counts[static_cast<std::size_t>(reason)];
    }
    const std::vector<Sample>& Samples() const { return m_samples; }

private:
    std::array<std::int64_t, kSkipReasonCount> m_counts{};
    std::int64_t m_nTotal = 0;
    std::vector<Sample> m_samples;
};
