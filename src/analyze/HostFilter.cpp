#include "analyze/HostFilter.h"

#include <algorithm>
#include <string>

namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsFolded(std::string_view text, std::string_view foldedPart) {
    return std::search(text.begin(), text.end(), foldedPart.begin(), foldedPart.end(),
                       [](char t, char p) { return FoldAscii(t) == p; }) != text.end();
}

} // namespace

RowOrder RowsWithHostContaining(std::span<const VisitorRow> rows,
                                std::span<const std::size_t> order, std::string_view text) {
    // Searching for nothing would not find it in an empty host.
    if (text.empty())
        return RowOrder(order.begin(), order.end());
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    RowOrder kept;
    std::copy_if(order.begin(), order.end(), std::back_inserter(kept),
                 [&](std::size_t row) { return ContainsFolded(rows[row].host, folded); });
    return kept;
}
