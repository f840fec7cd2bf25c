#include "convert/LogLineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/ConvertError.h"

namespace {

constexpr std::size_t kInitialBuffer = 1 << 20;
constexpr std::size_t kMinimumBuffer = 4096;
constexpr std::size_t kCompressedChunk = 1 << 18;

bool StartsLikeGzip(const char* data, std::size_t size) {
    return size >= 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
           static_cast<unsigned char>(data[1]) == 0x8B;
}

} // namespace

// Where the bytes come from: the file as it is, or the file inflated.
class CLogLineReader::Source {
public:
    virtual ~Source() = default;
    // Up to size bytes into out; 0 at the end. Throws the system's reason as text.
    virtual std::size_t Read(char* out, std::size_t size) = 0;
    virtual bool IsCompressed() const { return false; }
    virtual std::int64_t CompressedPos() const { return 0; }
};

namespace {

struct ReadFailure {
    std::string reason;
};

class FileSource final : public CLogLineReader::Source {
public:
    explicit FileSource(int fd) : m_fd(fd) {}
    ~FileSource() override { ::close(m_fd); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t Read(char* out, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(m_fd, out, size);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw ReadFailure{std::strerror(errno)};
        }
    }

private:
    int m_fd;
};

// Inflates one or more gzip members; the bytes already read from the file come first.
class GzipSource final : public CLogLineReader::Source {
public:
    GzipSource(std::unique_ptr<FileSource> file, const char* head, std::size_t headSize)
        : m_file(std::move(file)), m_input(head, head + headSize) {
        m_input.reserve(kCompressedChunk);
        if (inflateInit2(&m_stream, 16 + MAX_WBITS) != Z_OK)
            throw ReadFailure{"cannot start the gzip decoder"};
        m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
        m_stream.avail_in = static_cast<uInt>(m_input.size());
    }
    ~GzipSource() override { inflateEnd(&m_stream); }
    GzipSource(const GzipSource&) = delete;
    GzipSource& operator=(const GzipSource&) = delete;

    bool IsCompressed() const override { return true; }
    std::int64_t CompressedPos() const override {
        return m_consumedBefore + static_cast<std::int64_t>(m_stream.total_in);
    }

    std::size_t Read(char* out, std::size_t size) override {
        if (m_finished)
            return 0;
        m_stream.next_out = reinterpret_cast<Bytef*>(out);
        m_stream.avail_out = static_cast<uInt>(std::min<std::size_t>(size, UINT32_MAX));
        const uInt wanted = m_stream.avail_out;
        while (m_stream.avail_out == wanted) {
            if (m_stream.avail_in == 0 && !FillInput()) {
                if (m_betweenMembers) {
                    m_finished = true;
                    return 0;
                }
                throw ReadFailure{"the compressed data is cut short"};
            }
            if (m_betweenMembers) {
                // Anything but another gzip member after the last one is ignored, as gzip does.
                if (m_stream.avail_in < 2 && !FillInput()) {
                    m_finished = true;
                    return 0;
                }
                if (!StartsLikeGzip(reinterpret_cast<const char*>(m_stream.next_in),
                                    m_stream.avail_in)) {
                    m_finished = true;
                    return 0;
                }
                m_consumedBefore += static_cast<std::int64_t>(m_stream.total_in);
                inflateReset(&m_stream);
                m_betweenMembers = false;
            }
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                m_betweenMembers = true;
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                throw ReadFailure{std::string("the compressed data is damaged (") +
                                  (m_stream.msg ? m_stream.msg : "inflate failed") + ")"};
            }
        }
        return wanted - m_stream.avail_out;
    }

private:
    // Appends file bytes behind the unread input; false at the end of the file.
    bool FillInput() {
        const std::size_t unread = m_stream.avail_in;
        std::memmove(m_input.data(), m_stream.next_in, unread);
        m_input.resize(kCompressedChunk);
        const std::size_t got = m_file->Read(m_input.data() + unread, kCompressedChunk - unread);
        m_input.resize(unread + got);
        m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
        m_stream.avail_in = static_cast<uInt>(m_input.size());
        return got > 0;
    }

    std::unique_ptr<FileSource> m_file;
    std::vector<char> m_input;
    z_stream m_stream{};
    std::int64_t m_consumedBefore = 0;
    bool m_betweenMembers = false;
    bool m_finished = false;
};

} // namespace

CLogLineReader::CLogLineReader(const std::string& path) : m_path(path) {
    // Non-blocking open so that a named pipe without a writer cannot hang us here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw CConvertError("cannot open access log '" + path + "': " + std::strerror(errno));
    auto file = std::make_unique<FileSource>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        FailRead(std::strerror(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISREG(st.st_mode))
        m_fileSize = st.st_size;

    // A small file needs no large buffer; one byte more than the file lets its end be seen.
    m_capacity = kInitialBuffer;
    if (m_fileSize > 0 && static_cast<std::uint64_t>(m_fileSize) < kInitialBuffer)
        m_capacity = std::max<std::size_t>(kMinimumBuffer, static_cast<std::size_t>(m_fileSize) + 1);
    m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    try {
        m_end = file->Read(m_buffer.get(), m_capacity);
        m_eof = m_end == 0;
        if (StartsLikeGzip(m_buffer.get(), m_end)) {
            m_source = std::make_unique<GzipSource>(std::move(file), m_buffer.get(), m_end);
            m_end = 0;
            m_eof = false;
        } else {
            m_source = std::move(file);
        }
    } catch (const ReadFailure& failure) {
        FailRead(failure.reason);
    }
}

CLogLineReader::~CLogLineReader() = default;

bool CLogLineReader::IsCompressed() const { return m_source->IsCompressed(); }

std::int64_t CLogLineReader::CompressedPos() const { return m_source->CompressedPos(); }

void CLogLineReader::FailRead(const std::string& reason) const {
    throw CConvertError("cannot read access log '" + m_path + "': " + reason);
}

bool CLogLineReader::Refill() {
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    if (m_end == m_capacity) { // a line longer than the buffer
        auto larger = std::make_unique_for_overwrite<char[]>(m_capacity * 2);
        std::memcpy(larger.get(), m_buffer.get(), m_end);
        m_buffer = std::move(larger);
        m_capacity *= 2;
    }
    std::size_t got = 0;
    try {
        got = m_source->Read(m_buffer.get() + m_end, m_capacity - m_end);
    } catch (const ReadFailure& failure) {
        FailRead(failure.reason);
    }
    m_end += got;
    m_eof = got == 0;
    return got > 0;
}

bool CLogLineReader::ReadLine(std::string_view& line) {
    for (;;) {
        const char* data = m_buffer.get();
        const char* start = data + m_begin;
        const char* end = data + m_end;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end - start));
        const char* limit = lf ? lf : end;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', limit - start));
        if (cr) {
            // A lone CR ends a line too; whether an LF follows decides where the next begins.
            if (cr + 1 < end || m_eof) {
                line = std::string_view(start, static_cast<std::size_t>(cr - start));
                const bool crlf = cr + 1 < end && cr[1] == '\n';
                m_begin = static_cast<std::size_t>(cr - data) + (crlf ? 2 : 1);
                return true;
            }
        } else if (lf) {
            line = std::string_view(start, static_cast<std::size_t>(lf - start));
            m_begin = static_cast<std::size_t>(lf - data) + 1;
            return true;
        } else if (m_eof) {
            if (start == end)
                return false;
            line = std::string_view(start, static_cast<std::size_t>(end - start));
            m_begin = m_end;
            return true;
        }
        Refill();
    }
}
