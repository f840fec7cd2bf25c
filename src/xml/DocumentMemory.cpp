#include "xml/DocumentMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <pugixml.hpp>

namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kArenaSize = 32 * kHugePage;
// Larger requests (a whole file being parsed, a giant text) get a mapping of their own.
constexpr std::size_t kLargeRequest = kArenaSize / 8;
constexpr std::size_t kAlignment = 16;

// An arena is handed out front to back and unmapped when its last block is freed.
struct Arena {
    std::size_t used = 0;
    std::size_t liveBlocks = 0;
};

struct alignas(kAlignment) BlockHeader {
    Arena* arena;      // null for a mapping of its own
    std::size_t bytes; // size of that mapping
};

std::mutex g_mutex;
Arena* g_current = nullptr;
std::size_t g_bytesInUse = 0;

void* MapHuge(std::size_t bytes) {
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    ::madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

constexpr std::size_t kArenaStart = (sizeof(Arena) + kAlignment - 1) & ~(kAlignment - 1);

void* AllocateBlock(std::size_t size) {
    const std::size_t needed = (sizeof(BlockHeader) + size + kAlignment - 1) & ~(kAlignment - 1);
    const std::lock_guard lock(g_mutex);
    BlockHeader* header;
    if (needed > kLargeRequest) {
        const std::size_t bytes = (needed + kHugePage - 1) & ~(kHugePage - 1);
        header = static_cast<BlockHeader*>(MapHuge(bytes));
        if (!header)
            return nullptr;
        *header = {nullptr, bytes};
    } else {
        if (!g_current || g_current->used + needed > kArenaSize) {
            // A full arena lives on until its last block is freed.
            auto* arena = static_cast<Arena*>(MapHuge(kArenaSize));
            if (!arena)
                return nullptr;
            g_current = new (arena) Arena{kArenaStart, 0};
        }
        header = reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(g_current) + g_current->used);
        g_current->used += needed;
        ++g_current->liveBlocks;
        *header = {g_current, needed};
    }
    g_bytesInUse += header->bytes;
    return header + 1;
}

void DeallocateBlock(void* pointer) {
    if (!pointer)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(pointer) - 1;
    const std::lock_guard lock(g_mutex);
    g_bytesInUse -= header->bytes;
    Arena* arena = header->arena;
    if (!arena) {
        ::munmap(header, header->bytes);
        return;
    }
    if (--arena->liveBlocks > 0)
        return;
    if (arena != g_current) {
        ::munmap(arena, kArenaSize);
        return;
    }
    // The current arena starts over, so that small documents made one after another reuse the
    // same memory; what lies past its first huge page goes back to the system.
    if (arena->used > kHugePage)
        ::madvise(reinterpret_cast<char*>(arena) + kHugePage, kArenaSize - kHugePage, MADV_DONTNEED);
    arena->used = kArenaStart;
}

// Before main, so that no document ever holds memory from another allocator: one made with
// malloc and freed here would be freed wrongly.
const bool g_installed = [] {
    pugi::set_memory_management_functions(AllocateBlock, DeallocateBlock);
    return true;
}();

} // namespace

void document_memory::Install() {
    // Already done before main; the call links this file, and so the initialisation above, into
    // every program that makes documents.
}

void* document_memory::Allocate(std::size_t size) { return AllocateBlock(size); }

void document_memory::Deallocate(void* pointer) { DeallocateBlock(pointer); }

std::size_t document_memory::BytesInUse() {
    const std::lock_guard lock(g_mutex);
    return g_bytesInUse;
}
