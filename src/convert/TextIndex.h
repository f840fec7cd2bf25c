#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "xml/DocumentMemory.h"

// Finds the number given to a text among texts numbered 0, 1, 2... in the order they were
// added; the texts themselves stay with the caller, who tells the index how to read text n.
// Open addressing in 8 bytes a slot, at most three quarters full: far less than a node-based
// map, which matters when every line of a log brings a new host.
class CTextIndex {
public:
    static std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

    // The number of text, or nullopt. textOf(n) gives the text of number n.
    template <typename TextOf>
    std::optional<std::size_t> Find(std::string_view text, std::size_t hash,
                                    const TextOf& textOf) const {
        if (m_slots.empty())
            return std::nullopt;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = m_slots[i];
            if (slot == 0)
                return std::nullopt;
            if ((slot >> kNumberBits) == Tag(hash) && textOf(NumberIn(slot)) == text)
                return NumberIn(slot);
        }
    }

    // Gives text (known not to be there) the next number, which is returned.
    template <typename TextOf> std::size_t Add(std::size_t hash, const TextOf& textOf) {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            Grow([&](std::size_t number) { return HashOf(textOf(number)); });
        Place(hash, m_count);
        return m_count++;
    }

    std::size_t Size() const { return m_count; }
    // Empty again, the memory given back.
    void Clear();

private:
    // A slot holds the number plus one (0 is an empty slot) under the hash's top bits, which
    // settle most comparisons without reading the text.
    static constexpr int kNumberBits = 40;
    static std::uint64_t Tag(std::size_t hash) {
        return static_cast<std::uint64_t>(hash) >> kNumberBits;
    }
    static std::size_t NumberIn(std::uint64_t slot) {
        return static_cast<std::size_t>((slot & ((std::uint64_t{1} << kNumberBits) - 1)) - 1);
    }

    void Place(std::size_t hash, std::size_t number);
    void Grow(const std::function<std::size_t(std::size_t)>& hashOf);

    using Slots = std::vector<std::uint64_t, DocumentAllocator<std::uint64_t>>;
    Slots m_slots; // a power of two of them
    std::size_t m_count = 0;
};
