/*
 * Loads a file's whole content for reading. Open maps a non-empty regular file read-only under a
 * CMappingGuard. For pipes, devices, empty files, or a failed map or watch, it reads everything
 * into m_read instead. Text() views whichever one holds the content. The descriptor stays open
 * only while mapped, for CutShort's size check.
 */
#include "files/FileContent.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/FileDescriptor.h"

CFileContent::~CFileContent() {
    Close();
}

void CFileContent::Close() {
    // The guard must stop watching before munmap, so the range is no longer claimed when the
    // mapping goes.
    m_guard.Release();
    if (m_mapping)
        ::munmap(m_mapping, m_text.size());
    m_mapping = nullptr;
    m_file.reset();
    m_text = {};
    m_read = std::string();
}

std::optional<std::string> CFileContent::Open(const std::string& path) {
    // Opening again first drops the earlier content.
    Close();
    const CFileDescriptor& file = m_file.emplace(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return std::strerror(errno);
    struct stat st {};
    // The st_size > 0 test keeps a zero-length mmap out; an empty file ends in the read loop with
    // nothing read.
    if (::fstat(file.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto size = static_cast<std::size_t>(st.st_size);
        void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Get(), 0);
        // When every watch slot is taken, the mapping is undone and the file is read instead.
        if (mapping != MAP_FAILED && m_guard.Watch(static_cast<const char*>(mapping), size)) {
            // Read front to back, once.
            ::madvise(mapping, size, MADV_SEQUENTIAL);
            m_mapping = mapping;
            m_text = std::string_view(static_cast<const char*>(mapping), size);
            return std::nullopt;
        }
        if (mapping != MAP_FAILED)
            ::munmap(mapping, size);
    }
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ReadSome(file.Get(), chunk, sizeof chunk);
        if (got < 0)
            return std::strerror(errno);
        if (got == 0)
            break;
        m_read.append(chunk, static_cast<std::size_t>(got));
    }
    // Read content needs no descriptor.
    m_file.reset();
    m_text = m_read;
    return std::nullopt;
}

bool CFileContent::CutShort() const {
    if (m_guard.PagesLost())
        return true;
    // A cut inside the last page loses no page: the system shows zeros past the new end, and
    // only the file's size tells.
    struct stat st {};
    // m_mapping is null for read content, so only a mapping can report a cut by size.
    return m_mapping && ::fstat(m_file->Get(), &st) == 0 &&
           static_cast<std::uint64_t>(st.st_size) < m_text.size();
}
