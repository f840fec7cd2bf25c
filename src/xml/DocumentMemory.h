#pragma once

#include <cstddef>

// Memory for every XML document of the process. Documents of a multi-gigabyte log hold hundreds
// of megabytes; backed by huge pages they take a few hundred page faults instead of tens of
// thousands, which otherwise cost more time than reading the log. Installed before main runs.
namespace document_memory {

// True once the documents' allocator is in place (always, after static initialisation).
// Calling it also makes sure the allocator is linked into every program that uses documents.
bool IsInstalled();

// Bytes currently handed out to documents (for tests).
std::size_t BytesInUse();

} // namespace document_memory
