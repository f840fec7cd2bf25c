/*
 * Runs a reader thread that fills buffers from the byte source and queues them for Next, which
 * hands them out in order. GiveBack returns buffers for reuse, so steady reading allocates
 * nothing. The thread pauses while kChunksAhead chunks are queued. It stops at a short chunk, at a
 * failure, or at the destructor's stop flag. The queue, the spares and the flags are shared under
 * m_mutex, and each change is signalled on m_changed.
 */
#include "convert/ReadAheadSource.h"

namespace {

// Chunks read and not yet taken, at most: enough to ride out an uneven spell of parsing, little
// enough to stay in the processors' shared cache.
constexpr std::size_t kChunksAhead = 2;

} // namespace

CReadAheadSource::CReadAheadSource(std::unique_ptr<CByteSource> source)
    : m_source(std::move(source)), m_thread([this] { Run(); }) {}

CReadAheadSource::~CReadAheadSource() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

CReadAheadSource::Chunk CReadAheadSource::Next() {
    std::unique_lock lock(m_mutex);
    // Queued chunks are handed out before the end or failure behind them is reported, so a failure
    // surfaces only after all chunks read before it.
    m_changed.wait(lock, [&] { return !m_ready.empty() || m_ended; });
    if (m_ready.empty()) {
        if (m_failure)
            std::rethrow_exception(m_failure);
        return {};
    }
    Chunk chunk = std::move(m_ready.front());
    m_ready.pop_front();
    lock.unlock();
    // Wakes the reader, which may be waiting for the queue to drop below kChunksAhead.
    m_changed.notify_all();
    return chunk;
}

void CReadAheadSource::GiveBack(std::unique_ptr<char[]> buffer) {
    {
        const std::lock_guard lock(m_mutex);
        m_spares.push_back(std::move(buffer));
    }
    m_changed.notify_all();
}

void CReadAheadSource::Run() {
    for (;;) {
        Chunk chunk;
        {
            std::unique_lock lock(m_mutex);
            // A stop wakes the reader even while the queue is full, so the destructor's join never
            // waits on a consumer.
            m_changed.wait(lock, [&] { return m_stopping || m_ready.size() < kChunksAhead; });
            if (m_stopping)
                return;
            if (!m_spares.empty()) {
                chunk.buffer = std::move(m_spares.back());
                m_spares.pop_back();
            }
        }
        // Only the bytes read are used later, so a fresh buffer is left uninitialised.
        if (!chunk.buffer)
            chunk.buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
        std::exception_ptr failure;
        try {
            // A chunk is filled as far as the source goes: a decoder hands out less at a time.
            while (chunk.size < kChunkBytes) {
                const std::size_t got =
                    m_source->Read(chunk.buffer.get() + kHeadroom + chunk.size,
                                   kChunkBytes - chunk.size);
                if (got == 0)
                    break;
                chunk.size += got;
            }
            chunk.compressedPos = m_source->CompressedPos();
        } catch (...) {
            failure = std::current_exception();
        }
        // A chunk shorter than kChunkBytes means the source returned 0. For a source of exactly 2
        // MiB, the third pass reads 0 bytes, sets ended, and queues nothing.
        const bool ended = failure || chunk.size < kChunkBytes;
        {
            const std::lock_guard lock(m_mutex);
            // An empty chunk is not queued: once m_ended is set and the queue is empty, Next
            // returns a default chunk of size 0.
            if (chunk.size > 0)
                m_ready.push_back(std::move(chunk));
            m_failure = failure;
            m_ended = ended;
        }
        m_changed.notify_all();
        if (ended)
            return;
    }
}
