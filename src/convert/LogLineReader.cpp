#include "convert/LogLineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "convert/ConvertError.h"
#include "convert/DecompressingSource.h"
#include "convert/ReadAheadSource.h"
#include "convert/SecondProcessor.h"

namespace {

constexpr std::size_t kInitialBuffer = 1 << 20;
constexpr std::size_t kMinimumBuffer = 4096;

} // namespace

CLogLineReader::CLogLineReader(const std::string& path, std::size_t maxLineLength)
    : CLogLineReader(CAccessLogFile(path), maxLineLength) {}

CLogLineReader::CLogLineReader(CAccessLogFile log, std::size_t maxLineLength)
    : m_path(log.Path()), m_maxLineLength(maxLineLength), m_fileSize(log.Size().value_or(0)),
      m_identity(log.Identity()) {
    log.WaitForWriter();
    std::unique_ptr<CFileSource> file = log.TakeFile();
    // A small file needs no large buffer; one byte more than the file lets its end be seen.
    m_capacity = kInitialBuffer;
    if (m_fileSize > 0 && static_cast<std::uint64_t>(m_fileSize) < kInitialBuffer)
        m_capacity =
            std::max<std::size_t>(kMinimumBuffer, static_cast<std::size_t>(m_fileSize) + 1);
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    try {
        // A pipe may hand over its first bytes a few at a time: the form is told from enough.
        while (m_end < kCompressionMagicSize) {
            const std::size_t got = file->Read(m_buffer.get() + m_end, m_capacity - m_end);
            if (got == 0) {
                m_eof = true;
                break;
            }
            m_end += got;
        }
        m_source = DecodingSourceFor(std::move(file), std::string_view(m_buffer.get(), m_end));
        m_compressed = m_source->IsCompressed();
        if (m_compressed) {
            m_end = 0;
            m_eof = false;
        }
    } catch (const CSourceError& failure) {
        FailRead(failure.reason);
    }
    // A pipe's reads may wait for its writer, which only the reading thread can stop; a small
    // file is read before a second thread would have started.
    m_readAheadWanted = m_fileSize > static_cast<std::int64_t>(2 * kInitialBuffer) &&
                        HasSecondProcessor();
}

CLogLineReader::~CLogLineReader() = default;

bool CLogLineReader::SeekPlain(std::int64_t offset) {
    if (m_compressed || m_readAhead || !m_source->Seek(offset))
        return false;
    m_begin = m_end = 0;
    m_noCrBefore = 0;
    m_eof = false;
    m_searched = m_droppedPart = 0;
    return true;
}

std::optional<std::string> CLogLineReader::BytesBefore(std::int64_t offset, std::size_t count) {
    const std::int64_t start = std::max<std::int64_t>(0, offset - static_cast<std::int64_t>(count));
    if (m_compressed || m_readAhead || !m_source->Seek(start))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(offset - start), '\0');
    std::size_t got = 0;
    try {
        while (got < bytes.size()) {
            const std::size_t read = m_source->Read(bytes.data() + got, bytes.size() - got);
            if (read == 0)
                break;
            got += read;
        }
    } catch (const CSourceError& failure) {
        FailRead(failure.reason);
    }
    // Reading goes on after the bytes already buffered, as if this had not been asked.
    if (!m_source->Seek(static_cast<std::int64_t>(m_end)))
        FailRead("it cannot be read again from where it was");
    if (got < bytes.size())
        return std::nullopt;
    return bytes;
}

bool CLogLineReader::IsCompressed() const {
    return m_compressed;
}

std::int64_t CLogLineReader::CompressedPos() const {
    return m_readAhead ? m_chunkCompressedPos : m_source->CompressedPos();
}

void CLogLineReader::FailRead(const std::string& reason) const {
    throw CConvertError("cannot read access log '" + m_path + "': " + reason);
}

bool CLogLineReader::Refill() {
    // The bytes move, or more come after the end: where the last CR search ended counts no more.
    m_noCrBefore = 0;
    if (m_readAheadWanted)
        return RefillAhead();
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_capacity) {
        // A line longer than the buffer but within the limit. Past the limit it is let go
        // before the buffer fills, so the buffer ends at the limit and one buffer's worth more.
        const std::size_t larger = std::min(m_capacity * 2, m_maxLineLength + kInitialBuffer);
        auto grown = std::make_unique_for_overwrite<char[]>(larger);
        std::memcpy(grown.get(), m_buffer.get(), m_end);
        m_buffer = std::move(grown);
        m_capacity = larger;
    }
    std::size_t got = 0;
    try {
        got = m_source->Read(m_buffer.get() + m_end, m_capacity - m_end);
    } catch (const CSourceError& failure) {
        FailRead(failure.reason);
    }
    m_end += got;
    m_eof = got == 0;
    return got > 0;
}

bool CLogLineReader::RefillAhead() {
    if (!m_readAhead)
        m_readAhead = std::make_unique<CReadAheadSource>(std::move(m_source));
    CReadAheadSource::Chunk chunk;
    try {
        chunk = m_readAhead->Next();
    } catch (const CSourceError& failure) {
        FailRead(failure.reason);
    }
    if (chunk.size == 0) {
        m_eof = true;
        return false;
    }
    m_chunkCompressedPos = chunk.compressedPos;
    const std::size_t unfinished = m_end - m_begin;
    std::unique_ptr<char[]> spent;
    if (unfinished <= CReadAheadSource::kHeadroom) {
        // The usual case: the unfinished line moves in front of the chunk's bytes, which stay.
        const std::size_t begin = CReadAheadSource::kHeadroom - unfinished;
        std::memcpy(chunk.buffer.get() + begin, m_buffer.get() + m_begin, unfinished);
        spent = std::exchange(m_buffer, std::move(chunk.buffer));
        m_capacity = CReadAheadSource::kBufferSize;
        m_begin = begin;
        m_end = CReadAheadSource::kHeadroom + chunk.size;
    } else {
        // A line longer than the headroom grows in a buffer of its own, doubling as it goes.
        const std::size_t needed = unfinished + chunk.size;
        if (m_bufferIsChunk || m_capacity < needed) {
            const std::size_t larger = std::max(
                needed, std::min(m_capacity * 2, m_maxLineLength + CReadAheadSource::kBufferSize));
            auto grown = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(grown.get(), m_buffer.get() + m_begin, unfinished);
            spent = std::exchange(m_buffer, std::move(grown));
            m_capacity = larger;
        } else {
            std::memmove(m_buffer.get(), m_buffer.get() + m_begin, unfinished);
        }
        std::memcpy(m_buffer.get() + unfinished, chunk.buffer.get() + CReadAheadSource::kHeadroom,
                    chunk.size);
        m_readAhead->GiveBack(std::move(chunk.buffer));
        m_begin = 0;
        m_end = needed;
    }
    if (spent && m_bufferIsChunk)
        m_readAhead->GiveBack(std::move(spent));
    m_bufferIsChunk = unfinished <= CReadAheadSource::kHeadroom;
    return true;
}

bool CLogLineReader::HandOut(const char* start, const char* stop, std::size_t terminatorSize,
                             std::string_view& line) {
    const auto length = static_cast<std::size_t>(stop - start);
    m_begin = static_cast<std::size_t>(stop - m_buffer.get()) + terminatorSize;
    m_lastLineLength = m_droppedPart + length;
    m_lastTerminatorLength = terminatorSize;
    m_lastLineMayGoOn =
        terminatorSize == 0 || (terminatorSize == 1 && *stop == '\r' && m_eof && m_begin == m_end);
    m_droppedPart = 0;
    m_searched = 0;
    if (m_lastLineLength > m_maxLineLength) {
        ++m_skippedLongLines;
        line = std::string_view();
    } else {
        line = std::string_view(start, length);
    }
    return true;
}

bool CLogLineReader::ReadLine(std::string_view& line) {
    for (;;) {
        const char* data = m_buffer.get();
        const char* start = data + m_begin;
        const char* end = data + m_end;
        // What was searched before the last refill holds no terminator: a long line that
        // arrives in small reads is searched once, not once per read.
        const char* from = start + m_searched;
        const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end - from));
        const char* limit = lf ? lf : end;
        const char* cr = nullptr;
        if (data + m_noCrBefore < limit) {
            const char* crFrom = std::max(from, data + m_noCrBefore);
            cr = static_cast<const char*>(std::memchr(crFrom, '\r', end - crFrom));
            m_noCrBefore = static_cast<std::size_t>((cr ? cr : end) - data);
            if (cr && cr >= limit)
                cr = nullptr;
        }
        if (cr) {
            // A lone CR ends a line too; whether an LF follows decides where the next begins.
            if (cr + 1 < end || m_eof) {
                const bool crlf = cr + 1 < end && cr[1] == '\n';
                return HandOut(start, cr, crlf ? 2 : 1, line);
            }
        } else if (lf) {
            return HandOut(start, lf, 1, line);
        } else if (m_eof) {
            if (start == end && m_droppedPart == 0)
                return false;
            return HandOut(start, end, 0, line);
        }
        // The line goes on after the buffered bytes. Once it is over the limit they can go,
        // all but a CR at the very end: an LF may follow it.
        const char* kept = cr ? cr : end;
        const auto partial = static_cast<std::size_t>(kept - start);
        m_searched = partial;
        if (m_droppedPart + partial > m_maxLineLength) {
            m_droppedPart += partial;
            m_begin = static_cast<std::size_t>(kept - data);
            m_searched = 0;
        }
        Refill();
    }
}
