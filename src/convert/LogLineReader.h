#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Reads an access log line by line through a large buffer; gzip content (detected from its
// first bytes, not its name) is inflated on the way. A line ends at LF, CR LF, or a lone CR;
// a last line without terminator is still a line. Lines have no length limit.
class CLogLineReader {
public:
    // Throws CConvertError "cannot open access log '<path>': <reason>".
    explicit CLogLineReader(const std::string& path);
    ~CLogLineReader();
    CLogLineReader(const CLogLineReader&) = delete;
    CLogLineReader& operator=(const CLogLineReader&) = delete;

    // The next line without its terminator, valid until the next call; false at the end.
    // Throws CConvertError "cannot read access log '<path>': <reason>".
    bool ReadLine(std::string_view& line);

    // Size of the file in bytes, or 0 when it has none (a pipe).
    std::int64_t FileSize() const { return m_fileSize; }
    bool IsCompressed() const;
    // Compressed bytes consumed so far; meaningful when IsCompressed().
    std::int64_t CompressedPos() const;

    // Where the bytes come from: the file as it is, or inflated.
    class Source;

private:
    bool Refill();
    [[noreturn]] void FailRead(const std::string& reason) const;

    std::string m_path;
    std::unique_ptr<Source> m_source;
    std::int64_t m_fileSize = 0;
    std::unique_ptr<char[]> m_buffer; // left uninitialised: only read bytes are looked at
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0; // first byte not yet handed out
    std::size_t m_end = 0;   // end of the valid bytes
    bool m_eof = false;
};
