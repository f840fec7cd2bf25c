/*
 * Walks the store's visitors from a saved place, handing out consecutive blocks of about
 * unitsPerBlock units each, where opening a visitor takes one unit and MoveOn reports how many
 * more it used moving through that visitor's visits.
 */
#include "convert/VisitorBlockCutter.h"

CVisitorBlockCutter::CVisitorBlockCutter(const CVisitorStore& store, std::size_t unitsPerBlock)
    : m_store(store), m_unitsPerBlock(unitsPerBlock > 0 ? unitsPerBlock : 1) {}

VisitorBlock CVisitorBlockCutter::Whole(const CVisitorStore& store) {
    return {{}, {store.Size(), std::nullopt}};
}

std::optional<VisitorBlock> CVisitorBlockCutter::Next() {
    if (m_place.visitor >= m_store.Size())
        return std::nullopt;
    const VisitorPlace from = m_place;
    std::size_t left = m_unitsPerBlock;
    while (left > 0 && m_place.visitor < m_store.Size()) {
        CVisitorStore::VisitPlace at;
        if (m_place.within) {
            at = *m_place.within;
        } else {
            at = m_store.FirstVisitPlace(m_store[m_place.visitor]);
            // Beginning a visitor spends a unit on its tags before any of its visits.
            --left;
        }
        left -= m_store.MoveOn(at, left);
        // A visitor whose visits all fit ends in this block with its closing tag.
        if (at == CVisitorStore::kAfterLastVisit)
            m_place = {m_place.visitor + 1, std::nullopt};
        else
            m_place.within = at;
    }
    // The returned block ends where the next one will begin.
    return VisitorBlock{from, m_place};
}
