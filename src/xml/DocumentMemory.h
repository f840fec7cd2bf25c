#pragma once

#include <cstddef>
#include <new>

// Memory for every document of the process: the cursors' DOM documents and a conversion's
// visitor records. Documents of a multi-gigabyte log hold hundreds of megabytes; backed by huge
// pages they take a few hundred page faults instead of tens of thousands, which otherwise cost
// more time than reading the log, and they go back to the system whole when released.
namespace document_memory {

// The documents' allocator is put in place before main runs, in every program that calls this;
// every cursor does, so every program that makes documents has it.
void Install();

// size bytes aligned for any scalar, or null when the system has no more.
void* Allocate(std::size_t size);
void Deallocate(void* pointer);

// Bytes currently handed out to documents (for tests).
std::size_t BytesInUse();

} // namespace document_memory

// The documents' memory for standard containers that hold a document's data.
template <typename T>
struct DocumentAllocator {
    using value_type = T;

    DocumentAllocator() = default;
    template <typename U>
    DocumentAllocator(const DocumentAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* memory = document_memory::Allocate(count * sizeof(T));
        if (!memory)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, std::size_t) noexcept { document_memory::Deallocate(pointer); }

    template <typename U>
    bool operator==(const DocumentAllocator<U>&) const noexcept {
        return true;
    }
};
