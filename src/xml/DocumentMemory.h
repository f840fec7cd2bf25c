#pragma once

#include <cstddef>

// Memory for every XML document of the process. Documents of a multi-gigabyte log hold hundreds
// of megabytes; backed by huge pages they take a few hundred page faults instead of tens of
// thousands, which otherwise cost more time than reading the log.
namespace document_memory {

// The documents' allocator is put in place before main runs, in every program that calls this;
// every cursor does, so every program that makes documents has it.
void Install();

// Bytes currently handed out to documents (for tests).
std::size_t BytesInUse();

} // namespace document_memory
