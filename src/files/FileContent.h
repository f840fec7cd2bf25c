#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/FileDescriptor.h"
#include "files/MappingGuard.h"

// The whole content of a file for reading. A regular file is mapped, so that its bytes come
// straight from the page cache instead of being copied into fresh memory that the system must
// first clear; anything else (a pipe, a device) is read.
class CFileContent {
public:
    CFileContent() = default;
    ~CFileContent();
    CFileContent(const CFileContent&) = delete;
    CFileContent& operator=(const CFileContent&) = delete;

    // The system's reason when the file cannot be read.
    std::optional<std::string> Open(const std::string& path);
    std::string_view Text() const { return m_text; }
    // Whether the file was cut short while its mapping was read: Text() then holds zeros where
    // the lost bytes were, and must not be taken for the file. Ask after reading, before Close.
    bool CutShort() const;
    // Gives the content up before the object ends.
    void Close();

private:
    std::string_view m_text;
    void* m_mapping = nullptr;
    std::optional<CFileDescriptor> m_file; // kept open while mapped, to see the file's size now
    CMappingGuard m_guard;
    std::string m_read; // what could not be mapped
};
