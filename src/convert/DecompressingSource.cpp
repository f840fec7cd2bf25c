#include "convert/DecompressingSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <bzlib.h>
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

bool CFileSource::Seek(std::int64_t offset) {
    struct stat status {};
    return ::fstat(m_file.Get(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::lseek(m_file.Get(), static_cast<off_t>(offset), SEEK_SET) == offset;
}

std::size_t CFileSource::Read(char* out, std::size_t size) {
    if (m_stopRequested) {
        const ReadableWait wait = WaitUntilReadable(m_file.Get(), m_stopRequested);
        if (wait == ReadableWait::Stopped)
            throw CReadStopped{};
        if (wait == ReadableWait::Failed)
            throw CSourceError{std::strerror(errno)};
    }
    const ssize_t got = ReadSome(m_file.Get(), out, size);
    if (got < 0)
        throw CSourceError{std::strerror(errno)};
    return static_cast<std::size_t>(got);
}

namespace {

constexpr std::size_t kCompressedChunk = 1 << 18;

enum class CompressedForm { Gzip, Xz, Bzip2, Zstd };

std::optional<CompressedForm> CompressedFormOf(std::string_view head) {
    using namespace std::string_view_literals;
    if (head.starts_with("\x1F\x8B"sv))
        return CompressedForm::Gzip;
    if (head.starts_with("\xFD\x37\x7A\x58\x5A\x00"sv))
        return CompressedForm::Xz;
    // The block-size digit too: a text log may well begin with "BZh".
    if (head.size() >= 4 && head.starts_with("BZh"sv) && head[3] >= '1' && head[3] <= '9')
        return CompressedForm::Bzip2;
    if (head.starts_with("\x28\xB5\x2F\xFD"sv))
        return CompressedForm::Zstd;
    // A skippable zstd frame (magic 0x184D2A50 to 0x184D2A5F) opens what pzstd writes.
    if (head.size() >= 4 && (static_cast<unsigned char>(head[0]) & 0xF0) == 0x50 &&
        head.substr(1, 3) == "\x2A\x4D\x18"sv)
        return CompressedForm::Zstd;
    return std::nullopt;
}

std::string_view NameOf(CompressedForm form) {
    switch (form) {
    case CompressedForm::Gzip:
        return "gzip";
    case CompressedForm::Xz:
        return "xz";
    case CompressedForm::Bzip2:
        return "bzip2";
    case CompressedForm::Zstd:
        break;
    }
    return "zstd";
}

CSourceError Damaged(std::string_view reason) {
    return {"the compressed data is damaged (" + std::string(reason) + ")"};
}

CSourceError OutOfMemory() {
    return {std::strerror(ENOMEM)};
}

// zlib and libbz2 count in 32 bits; a shorter step is still a step.
unsigned ClampToUnsigned(std::size_t size) {
    return static_cast<unsigned>(std::min<std::size_t>(size, UINT_MAX));
}

// Compressed bytes read from the file and not yet taken by the decoder.
class CompressedInput {
public:
    CompressedInput(std::unique_ptr<CFileSource> file, std::string_view head)
        : m_file(std::move(file)), m_capacity(std::max(kCompressedChunk, head.size())),
          m_buffer(std::make_unique_for_overwrite<char[]>(m_capacity)), m_end(head.size()) {
        std::memcpy(m_buffer.get(), head.data(), head.size());
    }

    std::string_view Unread() const { return {m_buffer.get() + m_begin, m_end - m_begin}; }
    // The file has given all it has. Nothing is read after that, even if the file grows: a
    // decoder told of the end cannot be told otherwise.
    bool AtEnd() const { return m_atEnd; }
    std::int64_t Consumed() const { return m_consumed; }

    void Consume(std::size_t count) {
        m_begin += count;
        m_consumed += static_cast<std::int64_t>(count);
    }

    // Reads more of the file behind the unread bytes.
    void Fill() {
        const std::size_t unread = m_end - m_begin;
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, unread);
        m_begin = 0;
        m_end = unread;
        const std::size_t got = m_file->Read(m_buffer.get() + m_end, m_capacity - m_end);
        m_end += got;
        m_atEnd = got == 0;
    }

    // Reads until count bytes are unread or the file ends.
    void Fill(std::size_t count) {
        while (m_end - m_begin < count && !m_atEnd)
            Fill();
    }

private:
    std::unique_ptr<CFileSource> m_file;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end;
    std::int64_t m_consumed = 0;
    bool m_atEnd = false;
};

// One compressed form's decoder fed from the file. Streams of the same form that follow one
// another are read in turn. Anything else after a complete stream is an error: a log appended
// to a compressed one in another form would otherwise be lost without a word.
class DecodingSource : public CByteSource {
public:
    bool IsCompressed() const final { return true; }
    std::int64_t CompressedPos() const final { return m_input.Consumed(); }

    std::size_t Read(char* out, std::size_t size) final {
        while (!m_finished) {
            if (m_betweenStreams) {
                SkipStreamPadding();
                m_input.Fill(kCompressionMagicSize);
                if (m_input.Unread().empty()) {
                    m_finished = true;
                    break;
                }
                if (CompressedFormOf(m_input.Unread()) != m_form)
                    throw CSourceError{"data of another form follows the " +
                                       std::string(NameOf(m_form)) + " data at byte offset " +
                                       std::to_string(m_input.Consumed())};
                Restart();
                m_betweenStreams = false;
            }
            if (m_input.Unread().empty() && !m_input.AtEnd())
                m_input.Fill();
            const Step step = Decode(m_input.Unread(), out, size, m_input.AtEnd());
            m_input.Consume(step.consumed);
            m_betweenStreams = step.streamEnded;
            if (step.produced > 0)
                return step.produced;
            if (step.consumed == 0 && !step.streamEnded) {
                // The decoder wants more than it was given.
                if (m_input.AtEnd())
                    throw CSourceError{"the compressed data is cut short"};
                m_input.Fill();
            }
        }
        return 0;
    }

protected:
    DecodingSource(CompressedInput input, CompressedForm form)
        : m_input(std::move(input)), m_form(form) {}

    struct Step {
        std::size_t consumed;
        std::size_t produced;
        bool streamEnded;
    };
    // Decodes what it can of in into out; atEnd: nothing follows in.
    // Throws CSourceError on damaged data.
    virtual Step Decode(std::string_view in, char* out, std::size_t size, bool atEnd) = 0;
    // Readies the decoder for another stream after one ended.
    virtual void Restart() = 0;
    // Zero bytes a stream may be followed by come in groups of this many; 0: none may follow.
    virtual std::size_t PaddingUnit() const { return 0; }

private:
    void SkipStreamPadding() {
        const std::size_t unit = PaddingUnit();
        if (unit == 0)
            return;
        const std::string zeros(unit, '\0');
        for (m_input.Fill(unit); m_input.Unread().starts_with(zeros); m_input.Fill(unit))
            m_input.Consume(unit);
    }

    CompressedInput m_input;
    CompressedForm m_form;
    bool m_betweenStreams = false;
    bool m_finished = false;
};

class GzipSource final : public DecodingSource {
public:
    explicit GzipSource(CompressedInput input)
        : DecodingSource(std::move(input), CompressedForm::Gzip) {
        if (inflateInit2(&m_stream, 16 + MAX_WBITS) != Z_OK)
            throw CSourceError{"cannot start the gzip decoder"};
    }
    ~GzipSource() override { inflateEnd(&m_stream); }
    GzipSource(const GzipSource&) = delete;
    GzipSource& operator=(const GzipSource&) = delete;

private:
    Step Decode(std::string_view in, char* out, std::size_t size, bool) override {
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        m_stream.avail_in = ClampToUnsigned(in.size());
        m_stream.next_out = reinterpret_cast<Bytef*>(out);
        m_stream.avail_out = ClampToUnsigned(size);
        const uInt inBefore = m_stream.avail_in;
        const uInt outBefore = m_stream.avail_out;
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        if (status == Z_MEM_ERROR)
            throw OutOfMemory();
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            throw Damaged(m_stream.msg ? m_stream.msg : "inflate failed");
        return {inBefore - m_stream.avail_in, outBefore - m_stream.avail_out,
                status == Z_STREAM_END};
    }
    void Restart() override { inflateReset(&m_stream); }

    z_stream m_stream{};
};

class XzSource final : public DecodingSource {
public:
    explicit XzSource(CompressedInput input)
        : DecodingSource(std::move(input), CompressedForm::Xz) {
        Start();
    }
    ~XzSource() override { lzma_end(&m_stream); }
    XzSource(const XzSource&) = delete;
    XzSource& operator=(const XzSource&) = delete;

private:
    Step Decode(std::string_view in, char* out, std::size_t size, bool atEnd) override {
        m_stream.next_in = reinterpret_cast<const std::uint8_t*>(in.data());
        m_stream.avail_in = in.size();
        m_stream.next_out = reinterpret_cast<std::uint8_t*>(out);
        m_stream.avail_out = size;
        // Told of the end, the decoder checks that the last stream is complete.
        const lzma_ret status = lzma_code(&m_stream, atEnd ? LZMA_FINISH : LZMA_RUN);
        switch (status) {
        case LZMA_OK:
        case LZMA_STREAM_END:
        case LZMA_BUF_ERROR:
            break;
        case LZMA_MEM_ERROR:
            throw OutOfMemory();
        case LZMA_FORMAT_ERROR:
            throw Damaged("not in xz format");
        case LZMA_OPTIONS_ERROR:
            throw Damaged("unsupported xz options");
        case LZMA_DATA_ERROR:
            throw Damaged("corrupt xz data");
        default:
            throw Damaged("xz decoder error " + std::to_string(status));
        }
        return {in.size() - m_stream.avail_in, size - m_stream.avail_out,
                status == LZMA_STREAM_END};
    }
    void Restart() override { Start(); }
    std::size_t PaddingUnit() const override { return 4; }
    void Start() {
        // One stream at a time, so that what follows the last one is told like after any other
        // form. No memory limit of ours: the file's dictionary size decides.
        if (lzma_stream_decoder(&m_stream, UINT64_MAX, 0) != LZMA_OK)
            throw CSourceError{"cannot start the xz decoder"};
    }

    lzma_stream m_stream{};
};

class Bzip2Source final : public DecodingSource {
public:
    explicit Bzip2Source(CompressedInput input)
        : DecodingSource(std::move(input), CompressedForm::Bzip2) {
        Start();
    }
    ~Bzip2Source() override { BZ2_bzDecompressEnd(&m_stream); }
    Bzip2Source(const Bzip2Source&) = delete;
    Bzip2Source& operator=(const Bzip2Source&) = delete;

private:
    Step Decode(std::string_view in, char* out, std::size_t size, bool) override {
        m_stream.next_in = const_cast<char*>(in.data());
        m_stream.avail_in = ClampToUnsigned(in.size());
        m_stream.next_out = out;
        m_stream.avail_out = ClampToUnsigned(size);
        const unsigned inBefore = m_stream.avail_in;
        const unsigned outBefore = m_stream.avail_out;
        switch (const int status = BZ2_bzDecompress(&m_stream)) {
        case BZ_OK:
        case BZ_STREAM_END:
            return {inBefore - m_stream.avail_in, outBefore - m_stream.avail_out,
                    status == BZ_STREAM_END};
        case BZ_MEM_ERROR:
            throw OutOfMemory();
        case BZ_DATA_ERROR_MAGIC:
            throw Damaged("not in bzip2 format");
        case BZ_DATA_ERROR:
            throw Damaged("corrupt bzip2 data");
        default:
            throw Damaged("bzip2 decoder error " + std::to_string(status));
        }
    }
    // libbz2 takes no more input after a stream's end: the next stream needs a new decoder.
    void Restart() override {
        BZ2_bzDecompressEnd(&m_stream);
        Start();
    }
    void Start() {
        m_stream = bz_stream{};
        if (BZ2_bzDecompressInit(&m_stream, 0, 0) != BZ_OK)
            throw CSourceError{"cannot start the bzip2 decoder"};
    }

    bz_stream m_stream{};
};

class ZstdSource final : public DecodingSource {
public:
    explicit ZstdSource(CompressedInput input)
        : DecodingSource(std::move(input), CompressedForm::Zstd), m_context(ZSTD_createDCtx()) {
        if (!m_context)
            throw CSourceError{"cannot start the zstd decoder"};
    }

private:
    // A frame needing a window over zstd's default limit (128 MiB) is refused, as zstd(1) does.
    Step Decode(std::string_view in, char* out, std::size_t size, bool) override {
        ZSTD_inBuffer input{in.data(), in.size(), 0};
        ZSTD_outBuffer output{out, size, 0};
        const std::size_t hint = ZSTD_decompressStream(m_context.get(), &output, &input);
        if (ZSTD_isError(hint)) {
            if (ZSTD_getErrorCode(hint) == ZSTD_error_memory_allocation)
                throw OutOfMemory();
            throw Damaged(ZSTD_getErrorName(hint));
        }
        return {input.pos, output.pos, hint == 0};
    }
    void Restart() override { ZSTD_DCtx_reset(m_context.get(), ZSTD_reset_session_only); }

    struct ContextFree {
        void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
    };
    std::unique_ptr<ZSTD_DCtx, ContextFree> m_context;
};

} // namespace

std::unique_ptr<CByteSource> DecodingSourceFor(std::unique_ptr<CFileSource> file,
                                               std::string_view head) {
    const std::optional<CompressedForm> form = CompressedFormOf(head);
    if (!form)
        return file;
    CompressedInput input(std::move(file), head);
    switch (*form) {
    case CompressedForm::Gzip:
        return std::make_unique<GzipSource>(std::move(input));
    case CompressedForm::Xz:
        return std::make_unique<XzSource>(std::move(input));
    case CompressedForm::Bzip2:
        return std::make_unique<Bzip2Source>(std::move(input));
    case CompressedForm::Zstd:
        break;
    }
    return std::make_unique<ZstdSource>(std::move(input));
}
