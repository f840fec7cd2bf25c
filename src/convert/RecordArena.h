#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/DocumentMemory.h"

// Append-only storage for the compact records of one conversion, in large blocks of the
// documents' memory, so that a conversion's records cost no allocation each and go back to the
// system whole. A record never moves; it is known by a 64-bit reference.
class CRecordArena {
public:
    using Ref = std::uint64_t;

    // Copies record into the arena.
    Ref Append(std::string_view record);
    const char* At(Ref ref) const { return m_blocks[ref >> 32].get() + (ref & 0xFFFFFFFFu); }
    char* At(Ref ref) { return m_blocks[ref >> 32].get() + (ref & 0xFFFFFFFFu); }

    // Every record gone, the memory given back.
    void Clear();

private:
    struct BlockRelease {
        void operator()(char* block) const noexcept { document_memory::Deallocate(block); }
    };
    using Block = std::unique_ptr<char[], BlockRelease>;

    std::vector<Block> m_blocks;
    std::size_t m_used = 0;     // bytes taken in the last block
    std::size_t m_capacity = 0; // size of the last block
};

// Numbers in records take one byte below 128, and one more per further 7 bits.
void AppendVarint(std::string& out, std::uint64_t value);
// Reads the number at p and moves p past it.
std::uint64_t ReadVarint(const char*& p);

// A text in a record: its length, then its bytes.
void AppendSizedText(std::string& out, std::string_view text);
std::string_view ReadSizedText(const char*& p);
