#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "files/FileDescriptor.h"

// The bytes under the log reader: the file as it is, or the file decoded when it was rotated
// into gzip, xz, bzip2 or zstd. The form is told from the first bytes, never from the name.

// Why a source cannot go on, as the system or the decoder put it.
struct CSourceError {
    std::string reason;
};

// Thrown by a read that a stop request ended before the source had its next bytes.
struct CReadStopped {};

class CByteSource {
public:
    virtual ~CByteSource() = default;
    // Up to size bytes into out; 0 at the end. Throws CSourceError.
    virtual std::size_t Read(char* out, std::size_t size) = 0;
    virtual bool IsCompressed() const { return false; }
    // Compressed bytes the decoder has taken so far; 0 for a file read as it is.
    virtual std::int64_t CompressedPos() const { return 0; }
    // Goes to byte offset of a regular file read as it is, for the next Read; false for any
    // other source, which must be read through.
    virtual bool Seek(std::int64_t /*offset*/) { return false; }
};

// An open file descriptor, closed with the source.
class CFileSource final : public CByteSource {
public:
    explicit CFileSource(int fd) : m_file(fd) {}

    std::size_t Read(char* out, std::size_t size) override;
    bool Seek(std::int64_t offset) override;
    int Descriptor() const { return m_file.Get(); }
    // From now on a read that would wait asks stopRequested every so often, and throws
    // CReadStopped when it says to stop.
    void StopReadsWhen(std::function<bool()> stopRequested) {
        m_stopRequested = std::move(stopRequested);
    }

private:
    CFileDescriptor m_file;
    std::function<bool()> m_stopRequested;
};

// Leading bytes that tell every compressed form apart from text.
inline constexpr std::size_t kCompressionMagicSize = 6;

// A decoder over file when head - the bytes already read from it - starts like a compressed
// form; otherwise file itself, and head is still the caller's to hand out.
std::unique_ptr<CByteSource> DecodingSourceFor(std::unique_ptr<CFileSource> file,
                                               std::string_view head);
