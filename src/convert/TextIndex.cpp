#include "convert/TextIndex.h"

#include <stdexcept>

void CTextIndex::Place(std::size_t hash, std::size_t number) {
    if (number + 1 >= std::uint64_t{1} << kNumberBits)
        throw std::length_error("more than a trillion texts");
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i] != 0)
        i = (i + 1) & mask;
    m_slots[i] = (Tag(hash) << kNumberBits) | (number + 1);
}

void CTextIndex::Grow(const std::function<std::size_t(std::size_t)>& hashOf) {
    // The slots keep only part of each hash, so the texts are hashed again (over a whole run
    // about one more hash per text); the old slots can then go first, so that the index never
    // takes its old and its new size at once.
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    m_slots = Slots();
    m_slots.assign(size, 0);
    for (std::size_t number = 0; number < m_count; ++number)
        Place(hashOf(number), number);
}

void CTextIndex::Clear() {
    m_slots = Slots();
    m_count = 0;
}
