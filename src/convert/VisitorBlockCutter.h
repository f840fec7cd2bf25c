#pragma once

#include <cstddef>
#include <optional>

#include "convert/VisitorStore.h"

// A place among the visitors of a store, in store order: at the start of a visitor (its opening
// tag still to come), or before one of its visits (its opening tag already given).
struct VisitorPlace {
    std::size_t visitor = 0;
    std::optional<CVisitorStore::VisitPlace> within;
};

// The stretch of the visitors that one block of visitor log text holds, from a place up to
// another. A block may begin or end inside a visitor, so that one visitor with many visits
// makes many blocks, not one very large one.
struct VisitorBlock {
    VisitorPlace from;
    VisitorPlace to;
};

// Cuts the visitors of a store into consecutive blocks of about the same amount of text: each
// of so many units, a unit being a visitor's tags or one visit. Cutting follows each visitor's
// chain of visits without reading the visits themselves, so that it costs little beside
// writing them.
class CVisitorBlockCutter {
public:
    CVisitorBlockCutter(const CVisitorStore& store, std::size_t unitsPerBlock);

    // Every visitor of store in one block.
    static VisitorBlock Whole(const CVisitorStore& store);

    // The block after the one given out last, or nothing once every visitor is in one.
    std::optional<VisitorBlock> Next();

private:
    const CVisitorStore& m_store;
    std::size_t m_unitsPerBlock;
    VisitorPlace m_place; // where the next block begins
};
