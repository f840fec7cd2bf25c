#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "convert/DecompressingSource.h"

// Reads a log's bytes on a thread of their own, a few chunks ahead of the thread that splits them
// into lines: copying them out of the page cache, or decoding a compressed log, is then done on
// the second core while the first parses. Only for regular files, whose reads never wait for a
// writer; a pipe is read where its lines are, so that a stop ends its wait.
class CReadAheadSource {
public:
    // Room before each chunk's bytes, for the start of a line that the chunk before left
    // unfinished: it goes there, and the line is whole without moving the chunk.
    static constexpr std::size_t kHeadroom = std::size_t{64} << 10;
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
    static constexpr std::size_t kBufferSize = kHeadroom + kChunkBytes;

    struct Chunk {
        std::unique_ptr<char[]> buffer; // kBufferSize bytes; the chunk's bytes begin at kHeadroom
        std::size_t size = 0;           // 0 at the end of the source
        std::int64_t compressedPos = 0; // the source's CompressedPos() after reading the chunk
    };

    explicit CReadAheadSource(std::unique_ptr<CByteSource> source);
    // Lets the chunks not yet taken go; waits for the read under way to end.
    ~CReadAheadSource();
    CReadAheadSource(const CReadAheadSource&) = delete;
    CReadAheadSource& operator=(const CReadAheadSource&) = delete;

    // The next chunk, in file order; one of size 0 at the end, and then again. Throws what the
    // source threw, once the chunks read before the failure have been taken.
    Chunk Next();
    // A chunk's buffer, for a later chunk.
    void GiveBack(std::unique_ptr<char[]> buffer);

private:
    void Run();

    std::unique_ptr<CByteSource> m_source; // read by the thread only
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Chunk> m_ready;
    std::vector<std::unique_ptr<char[]>> m_spares;
    bool m_ended = false; // the source's end, or its failure, is behind the ready chunks
    std::exception_ptr m_failure;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything above is there
};
