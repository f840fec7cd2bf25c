#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analyze/VisitorSort.h"

// The hosts of a list of rows, kept for filtering as one run of text with the letters A-Z
// folded to a-z, so that a filter reads them in one pass through memory instead of visiting
// each row. Folding ASCII letters is enough for host names and addresses; every other byte,
// those of non-ASCII letters too, matches only itself.
class CHostIndex {
public:
    CHostIndex() = default;
    explicit CHostIndex(const CVisitorRows& rows);

    // The positions of order whose row's host contains text, in the order order has them. An
    // empty text keeps all.
    RowOrder RowsContaining(std::span<const std::size_t> order, std::string_view text) const;

private:
    std::string m_folded;              // every host, folded, one after the other
    std::vector<std::size_t> m_starts; // where each row's host starts, and the end
};
