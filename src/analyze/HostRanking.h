#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <string>

// A host with one of its counts.
struct HostCount {
    std::string host;
    std::uint64_t count = 0;

    bool operator==(const HostCount&) const = default;
};

// The hosts with the largest counts among those offered, at most `size` of them, largest
// first. A host offered later goes after every earlier one with the same count, so ties keep
// the order of the offers. Each offer costs at most `size` steps, and only hosts that enter the
// ranking are copied.
class CHostRanking {
public:
    explicit CHostRanking(std::size_t size) : m_size(size) { m_entries.reserve(size + 1); }

    void Offer(std::string_view host, std::uint64_t count) {
        if (m_size == 0 || (m_entries.size() == m_size && count <= m_entries.back().count))
            return;
        const auto place = std::upper_bound(
            m_entries.begin(), m_entries.end(), count,
            [](std::uint64_t value, const HostCount& entry) { return value > entry.count; });
        m_entries.insert(place, HostCount{std::string(host), count});
        if (m_entries.size() > m_size)
            m_entries.pop_back();
    }

    std::vector<HostCount> Take() && { return std::move(m_entries); }

private:
    std::size_t m_size;
    std::vector<HostCount> m_entries;
};
