#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "analyze/VisitorSort.h"

// The positions of order whose row's host contains text, in the order order has them. Letters
// A-Z match a-z and the other way round; every other byte, those of non-ASCII letters too,
// matches only itself, which is enough for host names and addresses. An empty text keeps all.
RowOrder RowsWithHostContaining(std::span<const VisitorRow> rows,
                                std::span<const std::size_t> order, std::string_view text);
