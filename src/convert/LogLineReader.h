#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "convert/AccessLogFile.h"
#include "convert/OutputPathCheck.h"

class CReadAheadSource;

// Reads an access log line by line through a large buffer; gzip, xz, bzip2 and zstd content
// (told from its first bytes, not its name) is decoded on the way. A line ends at LF, CR LF, or
// a lone CR; a last line without terminator is still a line. A line longer than the limit is
// never held whole: it is handed out empty, which no parser takes for a request. A named pipe
// is read once a writer has come to it.
class CLogLineReader {
public:
    static constexpr std::size_t kMaxLineLength = std::size_t{64} << 20;

    // Throws CConvertError "cannot open access log '<path>': <reason>".
    explicit CLogLineReader(const std::string& path, std::size_t maxLineLength = kMaxLineLength);
    // Reads a log opened beforehand. Throws CConvertError "cannot read access log ...".
    explicit CLogLineReader(CAccessLogFile log, std::size_t maxLineLength = kMaxLineLength);
    ~CLogLineReader();
    CLogLineReader(const CLogLineReader&) = delete;
    CLogLineReader& operator=(const CLogLineReader&) = delete;

    // The next line without its terminator, valid until the next call; false at the end.
    // Throws CConvertError "cannot read access log '<path>': <reason>".
    bool ReadLine(std::string_view& line);

    // The true length of the line last handed out, terminator excluded, even when it was too
    // long and handed out empty.
    std::int64_t LastLineLength() const { return static_cast<std::int64_t>(m_lastLineLength); }
    // The length of the line end of the line last handed out: 2 for CR LF, 1 for LF or CR, 0 for a
    // last line without one.
    std::int64_t LastTerminatorLength() const {
        return static_cast<std::int64_t>(m_lastTerminatorLength);
    }
    // Whether the line last handed out is the end of what the file holds so far and may yet go on:
    // it has no line end, or ends in a CR that an LF may still follow. A writer may be in the
    // middle of it.
    bool LastLineMayGoOn() const { return m_lastLineMayGoOn; }
    // Lines handed out empty for being longer than the limit.
    std::int64_t SkippedLongLines() const { return m_skippedLongLines; }

    // The file this reader has open, whatever names it has now.
    const FileIdentity& Identity() const { return m_identity; }

    // Goes on reading at byte offset of a regular file that is not compressed, as if the lines
    // before it had been read (they are not counted anywhere); false, and nothing changed, for
    // any other log, which must be read through. Before the first ReadLine only.
    bool SeekPlain(std::int64_t offset);
    // The bytes before offset, at most count of them, of a regular file that is not compressed;
    // nothing for any other log, or one shorter than offset. Before the first ReadLine only;
    // the reading then goes on as if it had not been asked.
    std::optional<std::string> BytesBefore(std::int64_t offset, std::size_t count);

    // Size of the file in bytes, or 0 when it has none (a pipe).
    std::int64_t FileSize() const { return m_fileSize; }
    bool IsCompressed() const;
    // Compressed bytes consumed so far; meaningful when IsCompressed().
    std::int64_t CompressedPos() const;

private:
    bool Refill();
    bool RefillAhead();
    bool HandOut(const char* start, const char* stop, std::size_t terminatorSize,
                 std::string_view& line);
    [[noreturn]] void FailRead(const std::string& reason) const;

    std::string m_path;
    std::size_t m_maxLineLength;
    std::unique_ptr<CByteSource> m_source; // moved into m_readAhead once that starts
    bool m_compressed = false;
    // A large regular file is read ahead on a thread of its own from the first refill on.
    bool m_readAheadWanted = false;
    std::unique_ptr<CReadAheadSource> m_readAhead;
    bool m_bufferIsChunk = false;        // m_buffer came from m_readAhead and goes back to it
    std::int64_t m_chunkCompressedPos = 0; // CompressedPos() once m_readAhead has the source
    std::int64_t m_fileSize = 0;
    FileIdentity m_identity;
    std::unique_ptr<char[]> m_buffer; // left uninitialised: only read bytes are looked at
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0; // first byte not yet handed out
    std::size_t m_end = 0;   // end of the valid bytes
    bool m_eof = false;
    std::size_t m_droppedPart = 0; // bytes of an overlong line already let go
    std::size_t m_searched = 0;    // bytes after m_begin known to hold no terminator
    // The bytes from m_begin up to this offset in m_buffer hold no CR: one search answers for
    // many lines of a log whose lines end in LF alone.
    std::size_t m_noCrBefore = 0;
    std::size_t m_lastLineLength = 0;
    std::size_t m_lastTerminatorLength = 0;
    bool m_lastLineMayGoOn = false;
    std::int64_t m_skippedLongLines = 0;
};
