/*
 * Counts lines per site name in a hash map and ranks the sites when asked.
 */
#include "filters/SiteTally.h"

#include <algorithm>

void CSiteTally::Add(std::string_view site) {
    if (const auto known = m_lines.find(site); known != m_lines.end())
        ++known->second;
    else
        m_lines.emplace(site, 1);
}

std::vector<CSiteTally::Site> CSiteTally::Largest(std::size_t count) const {
    std::vector<Site> sites;
    sites.reserve(m_lines.size());
    for (const auto& [name, lines] : m_lines)
        sites.push_back({name, lines});
    const auto before = [](const Site& a, const Site& b) {
        return a.lines != b.lines ? a.lines > b.lines : a.name < b.name;
    };
    // Only the first min(count, size) places are sorted, so asking for 5 of 1000 sites orders just
    // five; equal counts fall back to name order, so the ranking is fixed.
    const auto end = sites.begin() + static_cast<std::ptrdiff_t>(std::min(count, sites.size()));
    std::partial_sort(sites.begin(), end, sites.end(), before);
    sites.erase(end, sites.end());
    return sites;
}
