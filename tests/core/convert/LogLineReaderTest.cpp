/*
 * Tests for CLogLineReader, which splits a log into lines at LF, CR LF or a lone CR and finds
 * gzip, xz, bzip2 or zstd data from the bytes themselves rather than from the name. Each test
 * writes bytes to a TempDir, reads them back by calling ReadLine until it returns false, and
 * compares the lines, lengths, positions or error text. CompressWith runs the real command-line
 * tools, NoisyLines builds text that barely shrinks so compressed files stay large, and SlowPipe
 * feeds a pipe in timed pieces. Other tests cover the long-line limit, the size of the read buffer
 * and the read-ahead thread, using sizes chosen to fall on those edges.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>

#include "TestFiles.h"
#include "convert/ConvertError.h"
#include "convert/LogLineReader.h"
#include "files/FileDescriptor.h"

namespace {

// Copies each view into a std::string before the next ReadLine call, and uses the reader's default
// line limit; a CConvertError thrown while opening or reading reaches the caller.
std::vector<std::string> ReadAll(const std::filesystem::path& path) {
    CLogLineReader reader(path.string());
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line))
        lines.emplace_back(line);
    return lines;
}

// Returns the message of the CConvertError that reading raised, or "no error" if the whole file
// read through; exceptions of any other type are not caught here.
std::string ErrorOf(const std::filesystem::path& path) {
    try {
        ReadAll(path);
    } catch (const CConvertError& error) {
        return error.what();
    }
    return "no error";
}

// The name appears both in test traces and in the expected error text "follows the <name> data".
struct Format {
    const char* name;
    const char* compress; // a filter from standard input to standard output
};

// The order matters: one test takes index 1 as xz, and another pairs each entry with the next,
// wrapping from the last back to the first.
const Format kFormats[] = {
    {"gzip", "gzip -n -c"},
    {"xz", "xz -0 -c"},
    {"bzip2", "bzip2 -c"},
    {"zstd", "zstd -q -c"},
};

// bytes as the real tool compresses them, the way a rotated log is.
std::string CompressWith(const Format& format, std::string_view bytes) {
    TempDir dir;
    WriteBytes(dir.File("in"), bytes);
    // The shell redirects the input file into the filter and its output into "out"; a nonzero exit
    // status throws, so a missing tool fails the test instead of producing bytes that do not
    // match.
    const std::string command = std::string(format.compress) + " < '" + dir.File("in").string() +
                                "' > '" + dir.File("out").string() + "'";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
    return ReadBytes(dir.File("out"));
}

// Lines of printable noise, which hardly compresses, ending in turn with LF, CR LF and CR.
std::string NoisyLines(int count, std::vector<std::string>& lines) {
    // A fixed seed gives the same lines on every run. Characters come only from space through
    // tilde, so a line never holds CR or LF and the chosen ending is its only break.
    std::minstd_rand noise(7);
    std::uniform_int_distribution<int> printable(' ', '~');
    const char* const endings[] = {"\n", "\r\n", "\r"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line(60, ' ');
        for (char& c : line)
            c = static_cast<char>(printable(noise));
        text += line + endings[i % 3];
        lines.push_back(std::move(line));
    }
    return text;
}

// A line skipped for its length shows up here as empty text together with its full length, so one
// comparison checks both.
struct LineSeen {
    std::string text;
    std::int64_t length;
    bool operator==(const LineSeen&) const = default;
};

// Takes the reader by reference so that the caller can ask SkippedLongLines once every line has
// been read.
std::vector<LineSeen> ReadAllWithLengths(CLogLineReader& reader) {
    std::vector<LineSeen> seen;
    std::string_view line;
    while (reader.ReadLine(line))
        seen.push_back({std::string(line), reader.LastLineLength()});
    return seen;
}

// The read end of a pipe whose writer hands over the pieces one by one with a short pause
// between them. The pieces together fit in the pipe, so the writer never waits for a reader.
class SlowPipe {
public:
    // The writer thread owns the write end and closes it after the last piece, which is what lets
    // the reader see end of file. Partial writes are resumed from the rest of the piece; a failed
    // write gives up that piece and moves on.
    explicit SlowPipe(std::vector<std::string> pieces) {
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("pipe failed");
        m_readEnd = ends[0];
        m_writer = std::thread([writeEnd = ends[1], pieces = std::move(pieces)] {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(15));
                for (std::string_view rest = pieces[i]; !rest.empty();) {
                    const ssize_t written = ::write(writeEnd, rest.data(), rest.size());
                    if (written <= 0)
                        break;
                    rest.remove_prefix(static_cast<std::size_t>(written));
                }
            }
            ::close(writeEnd);
        });
    }
    // Joins the writer before closing the read end; since all the pieces fit in the pipe, the
    // writer can finish even when nothing reads.
    ~SlowPipe() {
        m_writer.join();
        ::close(m_readEnd);
    }
    SlowPipe(const SlowPipe&) = delete;
    SlowPipe& operator=(const SlowPipe&) = delete;

    // A name that opens the pipe anew, as a log path given on the command line would.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_readEnd); }

private:
    int m_readEnd = -1;
    std::thread m_writer;
};

// On Linux ru_maxrss is the peak resident size in kilobytes. A peak never falls, so the difference
// between two calls shows only growth above the earlier high mark.
long PeakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(LogLineReader, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string big(1 << 20, 'x'); // the reader's first buffer, exactly
    // In "CR CR LF" the first CR ends "a" and the CR LF after it ends an empty line. In the
    // buffer-edge case big.substr(1) is 2^20 - 1 bytes long, so the CR is the last byte of the
    // first buffer and the LF the first byte of the next.
    const Case cases[] = {
        {"empty file", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR ends a line, next character starts the next", "a\rb\n", {"a", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"CR at the very end", "a\r", {"a"}},
        {"empty lines are lines", "\n\n", {"", ""}},
        {"last line without terminator", "a\nb", {"a", "b"}},
        {"NUL bytes are ordinary characters", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"CR LF split across the buffer edge", big.substr(1) + "\r\nz", {big.substr(1), "z"}},
        {"line longer than the buffer", big + big + "\nz", {big + big, "z"}},
    };
    // Each case is read twice, once raw and once gzipped, and both must give the same lines.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        WriteBytes(dir.File("log"), test.bytes);
        EXPECT_EQ(ReadAll(dir.File("log")), test.lines);
        WriteBytes(dir.File("log.gz"), Gzip(test.bytes));
        EXPECT_EQ(ReadAll(dir.File("log.gz")), test.lines) << "gzip";
    }
}

TEST(LogLineReader, GzipIsDetectedFromContentAndMembersFollowEachOther) {
    TempDir dir;
    const auto path = dir.File("access.log"); // no .gz in the name
    const std::string zipped = Gzip("a\nb\n") + Gzip("c\n");
    WriteBytes(path, zipped);
    CLogLineReader reader(path.string());
    EXPECT_TRUE(reader.IsCompressed());
    // FileSize is the size on disk, which here is the compressed size, and CompressedPos reaches
    // it only once both gzip members have been consumed.
    EXPECT_EQ(reader.FileSize(), static_cast<std::int64_t>(zipped.size()));
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line))
        lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(reader.CompressedPos(), static_cast<std::int64_t>(zipped.size()));
}

TEST(LogLineReader, FailuresNameTheFileAndTheReason) {
    TempDir dir;
    const auto missing = dir.File("missing.log");
    // Failing to open gives "cannot open"; a directory opens but fails on read, so it gives
    // "cannot read".
    EXPECT_EQ(ErrorOf(missing),
              "cannot open access log '" + missing.string() + "': No such file or directory");
    EXPECT_EQ(ErrorOf(dir.Path()),
              "cannot read access log '" + dir.Path().string() + "': Is a directory");

    std::string zipped = Gzip(std::string(100000, 'q') + "\n");
    // Halving the gzip output leaves data that stops partway through.
    zipped.resize(zipped.size() / 2);
    WriteBytes(dir.File("cut.gz"), zipped);
    EXPECT_EQ(ErrorOf(dir.File("cut.gz")), "cannot read access log '" +
                                               dir.File("cut.gz").string() +
                                               "': the compressed data is cut short");

    std::string damaged = Gzip(std::string(1000, 'q'));
    damaged[12] ^= 0x55;
    damaged[13] ^= 0x55;
    WriteBytes(dir.File("bad.gz"), damaged);
    // Only the start of the reason is checked, since the damaged message goes on with more detail,
    // as "damaged (" in a later test shows.
    EXPECT_NE(ErrorOf(dir.File("bad.gz")).find("the compressed data is damaged"),
              std::string::npos);
}

TEST(LogLineReader, NamedPipeIsReadOnceItsWriterHasCome) {
    TempDir dir;
    const auto fifo = dir.File("pipe");
    // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
    // thread while the reader opens the FIFO on this one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer's open waits for the reader's, which then has to wait for the writer in turn.
    std::thread writer([&fifo] {
        // A reader gone too soon fails the write instead of ending the test.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        // Blocking SIGPIPE in this thread only means that a reader that closes early makes the
        // write fail with an error instead of ending the process.
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        const CFileDescriptor end(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
        WriteAll(end.Get(), "a\nb\n", 4);
    });
    std::vector<std::string> lines;
    EXPECT_NO_THROW(lines = ReadAll(fifo));
    // Should the reader never have opened the pipe, the writer still waiting is let go.
    const CFileDescriptor release(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    writer.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(LogLineReader, FileThatShrinksWhileReadEndsCleanly) {
    TempDir dir;
    const auto path = dir.File("access.log");
    std::string content;
    for (int i = 0; i < 100000; ++i)
        content += "line " + std::to_string(i) + "\n";
    WriteBytes(path, content);
    CLogLineReader reader(path.string());
    std::string_view line;
    ASSERT_TRUE(reader.ReadLine(line));
    // The file shrinks to 10 bytes after the first line; the reader must then stop without
    // throwing. Of the 100000 lines one has already been read, so fewer than 100000 more can
    // follow.
    std::filesystem::resize_file(path, 10);
    std::size_t more = 0;
    while (reader.ReadLine(line))
        ++more;
    EXPECT_LT(more, 100000u); // what was already buffered, then the end
}

TEST(LogLineReader, CompressedLogsAreToldFromTheirContent) {
    std::vector<std::string> lines;
    // More than the reader's first read, so the decoders are fed from the file as they go.
    const std::string text = NoisyLines(24000, lines);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        TempDir dir;
        const auto path = dir.File("access.log.1");
        const std::string compressed = CompressWith(format, text);
        // The compressed size must exceed 1 MiB, so the decoder cannot be fed from the first read
        // alone.
        ASSERT_GT(compressed.size(), std::size_t{1} << 20);
        WriteBytes(path, compressed);
        CLogLineReader reader(path.string());
        EXPECT_TRUE(reader.IsCompressed());
        std::vector<std::string> read;
        std::string_view line;
        while (reader.ReadLine(line))
            read.emplace_back(line);
        EXPECT_EQ(read, lines);
        EXPECT_EQ(reader.CompressedPos(), static_cast<std::int64_t>(compressed.size()));
    }
}

TEST(LogLineReader, StreamsThatFollowOneAnotherAreReadInTurn) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        TempDir dir;
        // An empty stream sits between the others and must add no lines.
        const std::string joined = CompressWith(format, "a\nb\n") + CompressWith(format, "") +
                                   CompressWith(format, "c\r\nd");
        WriteBytes(dir.File("log"), joined);
        EXPECT_EQ(ReadAll(dir.File("log")), (std::vector<std::string>{"a", "b", "c", "d"}));
    }
    // xz streams may be padded with zero bytes, four at a time, between them and after the last.
    const Format& xz = kFormats[1];
    const std::string padding(8, '\0');
    TempDir dir;
    WriteBytes(dir.File("log"),
               CompressWith(xz, "a\n") + padding + CompressWith(xz, "b\n") + padding.substr(4));
    EXPECT_EQ(ReadAll(dir.File("log")), (std::vector<std::string>{"a", "b"}));
}

// Whatever follows the first stream (text, a stream of the next format, one byte, or two zero
// bytes), the error names the offset at which the first stream ends, which is stream.size().
TEST(LogLineReader, BytesAfterTheLastStreamAreAnErrorThatTellsWhere) {
    for (std::size_t form = 0; form < std::size(kFormats); ++form) {
        const Format& format = kFormats[form];
        const Format& another = kFormats[(form + 1) % std::size(kFormats)];
        SCOPED_TRACE(format.name);
        const std::string stream = CompressWith(format, "a\n");
        struct Case {
            const char* name;
            std::string after;
        };
        const Case cases[] = {
            {"a text log", "b\n"},
            {"a stream of another form", CompressWith(another, "b\n")},
            {"one byte", "\n"},
            {"zero bytes, not four of them", std::string(2, '\0')},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            TempDir dir;
            const auto path = dir.File("log");
            WriteBytes(path, stream + test.after);
            EXPECT_EQ(ErrorOf(path), "cannot read access log '" + path.string() +
                                         "': data of another form follows the " + format.name +
                                         " data at byte offset " + std::to_string(stream.size()));
        }
    }
}

TEST(LogLineReader, CutShortAndDamagedCompressedDataAreErrors) {
    std::vector<std::string> lines;
    const std::string text = NoisyLines(2000, lines);
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string whole = CompressWith(format, text);
        struct Case {
            const char* name;
            std::string bytes;
            const char* reason;
        };
        std::string damaged = whole;
        // XORs the eight bytes that start at the middle of the compressed data.
        for (std::size_t i = whole.size() / 2; i < whole.size() / 2 + 8; ++i)
            damaged[i] = static_cast<char>(damaged[i] ^ 0x55);
        const Case cases[] = {
            {"cut in the middle", whole.substr(0, whole.size() / 2),
             "the compressed data is cut short"},
            {"last byte missing", whole.substr(0, whole.size() - 1),
             "the compressed data is cut short"},
            {"bytes changed in the middle", damaged, "the compressed data is damaged ("},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            TempDir dir;
            const auto path = dir.File("access.log");
            WriteBytes(path, test.bytes);
            const std::string expected = "cannot read access log '" + path.string() + "': ";
            // The message is cut to the length of the expected prefix, so the detail after
            // "damaged (" is not compared.
            EXPECT_EQ(ErrorOf(path).substr(0, expected.size() + std::strlen(test.reason)),
                      expected + test.reason);
        }
    }
}

// Text that only starts with bytes like a compressed header, or is too short to hold a whole
// header, must be read as plain lines.
TEST(LogLineReader, TextThatOnlyBeginsLikeCompressedDataStaysText) {
    const char* const cases[] = {
        "BZhost.example.org - - [10/Oct/2000:13:55:36 -0700] \"GET / HTTP/1.0\" 200 2326\n",
        "BZh0\n", // no block size
        "BZh",
        "\xFD\x37\x7A\x58\n", // an xz start cut short
        "\x28\xB5\n",
    };
    // Copied into a std::string so that find and substr can be used; for "BZh", find returns npos
    // and the whole text is the expected line.
    for (const std::string text : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        WriteBytes(dir.File("log"), text);
        CLogLineReader reader(dir.File("log").string());
        EXPECT_FALSE(reader.IsCompressed());
        std::string_view line;
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, text.substr(0, text.find('\n')));
    }
}

// Pieces: byte 0; bytes 1 and 2; bytes 3 up to and including byte `second`, so the first byte of
// the second stream arrives with the end of the first; byte second + 1 alone; then the rest.
// "plain" uses cat, so uncompressed text is checked the same way.
TEST(LogLineReader, PipeThatHandsOverItsFirstBytesSlowlyIsStillRecognised) {
    std::vector<std::string> lines;
    const std::string text = NoisyLines(300, lines);
    const std::size_t half = text.size() / 2;
    std::vector<Format> formats(std::begin(kFormats), std::end(kFormats));
    formats.push_back({"plain", "cat"});
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        // Two streams, the second one's first bytes also coming a few at a time.
        const std::string first = CompressWith(format, text.substr(0, half));
        const std::string bytes = first + CompressWith(format, text.substr(half));
        // Linux pipes hold 64 KiB by default, and staying under 60000 bytes keeps SlowPipe's
        // writer from ever blocking.
        ASSERT_LT(bytes.size(), 60000u); // within what a pipe holds
        const std::size_t second = first.size();
        SlowPipe pipe({bytes.substr(0, 1), bytes.substr(1, 2), bytes.substr(3, second - 2),
                       bytes.substr(second + 1, 1), bytes.substr(second + 2)});
        CLogLineReader reader(pipe.Path());
        // A pipe has no size, so FileSize reports 0.
        EXPECT_EQ(reader.FileSize(), 0);
        std::vector<std::string> read;
        std::string_view line;
        while (reader.ReadLine(line))
            read.emplace_back(line);
        EXPECT_EQ(read, lines);
    }
}

TEST(LogLineReader, LinesOverTheLimitAreHandedOutEmptyWithTheirLength) {
    constexpr std::size_t kLimit = 1024;
    const std::string atLimit(kLimit, 'a');
    const std::string overLimit(kLimit + 1, 'b');
    // Held in more than one buffer: the reader lets it go as it goes.
    const std::string beyondBuffers(3 << 20, 'c');
    // The first buffer ends on the CR; the LF that follows still belongs to the same end.
    const std::string upToBufferEdge((1 << 20) - 1, 'd');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<LineSeen> lines;
        std::int64_t skipped;
    };
    // With a limit of 1024, a line of exactly 1024 bytes is kept and one of 1025 is handed out
    // empty with its length and counted once in SkippedLongLines. Lengths leave out the line end,
    // so "first" counts 5.
    const Case cases[] = {
        {"at the limit kept, over it skipped",
         "first\n" + atLimit + "\n" + overLimit + "\r\nnext",
         {{"first", 5}, {atLimit, kLimit}, {"", kLimit + 1}, {"next", 4}},
         1},
        {"longer than the buffer, lone CR",
         beyondBuffers + "\rnext\n",
         {{"", static_cast<std::int64_t>(beyondBuffers.size())}, {"next", 4}},
         1},
        {"CR LF split across the buffer edge",
         upToBufferEdge + "\r\nnext",
         {{"", static_cast<std::int64_t>(upToBufferEdge.size())}, {"next", 4}},
         1},
        {"last line without terminator",
         "first\n" + beyondBuffers,
         {{"first", 5}, {"", static_cast<std::int64_t>(beyondBuffers.size())}},
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        WriteBytes(dir.File("log"), test.bytes);
        WriteBytes(dir.File("log.gz"), Gzip(test.bytes));
        for (const char* name : {"log", "log.gz"}) {
            SCOPED_TRACE(name);
            // The second argument is the line limit; the same limit is used for the raw file and
            // the gzipped one.
            CLogLineReader reader(dir.File(name).string(), kLimit);
            EXPECT_EQ(ReadAllWithLengths(reader), test.lines);
            EXPECT_EQ(reader.SkippedLongLines(), test.skipped);
        }
    }
}

TEST(LogLineReader, HugeLineFromASmallGzipKeepsMemoryBounded) {
    constexpr std::size_t kLimit = 1024;
    constexpr int kMembers = 256;
    // Each 1 MiB run of 'x' with no newline gzips to a small member, so 256 members join into a
    // single line of 256 × 2^20 = 268,435,456 bytes.
    const std::string mebibyte = Gzip(std::string(1 << 20, 'x'));
    std::string zipped;
    for (int i = 0; i < kMembers; ++i)
        zipped += mebibyte;
    zipped += Gzip("\nafter\n");
    TempDir dir;
    WriteBytes(dir.File("log.gz"), zipped);

    const long peakBefore = PeakResidentKilobytes();
    CLogLineReader reader(dir.File("log.gz").string(), kLimit);
    EXPECT_EQ(ReadAllWithLengths(reader),
              (std::vector<LineSeen>{{"", std::int64_t{kMembers} << 20}, {"after", 5}}));
    // Holding the line would take 256 MiB.
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 32 * 1024);
}

// A log of several mebibytes is read ahead on a second thread in chunks of one mebibyte; the
// lines must come out as they do from a small log, whatever falls on a chunk's edge.
TEST(LogLineReadAhead, LinesAcrossChunkEdgesComeOutWhole) {
    constexpr std::size_t kMebibyte = std::size_t{1} << 20;
    std::vector<std::string> expected;
    // 20000 lines come to 6667 × 61 + 6667 × 62 + 6666 × 61 = 1,226,667 bytes.
    std::string bytes = NoisyLines(20000, expected);
    // A CR ends the second mebibyte and its LF begins the third: one line end, not two.
    const std::string upToEdge(2 * kMebibyte - bytes.size() - 1, 'e');
    bytes += upToEdge + "\r\n";
    expected.push_back(upToEdge);
    // Lines longer than the room kept before each chunk for an unfinished line, one of them
    // spanning whole chunks.
    for (const std::size_t length : {std::size_t{100} << 10, 3 * kMebibyte + 17}) {
        std::string line(length, 'l');
        // A capital L as the last byte makes a line that was cut short or shifted differ at its
        // end.
        line.back() = 'L';
        bytes += line + "\n";
        expected.push_back(std::move(line));
    }
    std::vector<std::string> after;
    bytes += NoisyLines(40000, after) + "last";
    after.push_back("last");
    expected.insert(expected.end(), after.begin(), after.end());

    TempDir dir;
    WriteBytes(dir.File("log"), bytes);
    WriteBytes(dir.File("log.gz"), Gzip(bytes));
    // Noisy text barely compresses, so the gzip file also spans several one-mebibyte chunks.
    ASSERT_GT(std::filesystem::file_size(dir.File("log.gz")), 2 * kMebibyte);
    for (const char* name : {"log", "log.gz"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadAll(dir.File(name)), expected);
    }
}

TEST(LogLineReadAhead, ReaderLeftMidwayLetsItsThreadGo) {
    std::vector<std::string> lines;
    TempDir dir;
    WriteBytes(dir.File("log"), NoisyLines(100000, lines));
    // Each reader is destroyed at the end of the loop body after taking 0, 1 or 20000 of the
    // 100000 lines, with input still unread; the test must get through each of these destructions.
    for (const int taken : {0, 1, 20000}) {
        SCOPED_TRACE(taken);
        CLogLineReader reader(dir.File("log").string());
        std::string_view line;
        for (int i = 0; i < taken; ++i) {
            ASSERT_TRUE(reader.ReadLine(line));
            EXPECT_EQ(line, lines[static_cast<std::size_t>(i)]);
        }
    }
}

TEST(LogLineReadAhead, DamagedCompressedDataIsReportedAfterTheLinesBeforeIt) {
    std::vector<std::string> lines;
    const std::string zipped = Gzip(NoisyLines(150000, lines));
    // Half of the gzip output must still exceed 2 MiB, so several chunks are decoded before the
    // reader reaches the cut.
    ASSERT_GT(zipped.size() / 2, std::size_t{2} << 20);
    TempDir dir;
    // Cut in the middle: every line up to the cut is read, then the cut is an error.
    WriteBytes(dir.File("log.gz"), zipped.substr(0, zipped.size() / 2));
    CLogLineReader reader(dir.File("log.gz").string());
    std::string_view line;
    std::size_t read = 0;
    try {
        while (reader.ReadLine(line))
            ASSERT_EQ(line, lines[read++]);
        ADD_FAILURE() << "no error";
    } catch (const CConvertError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot read access log '" + dir.File("log.gz").string() +
                      "': the compressed data is cut short");
    }
    // More than a third of the lines must come out before the error, showing that the lines before
    // the cut are delivered first.
    EXPECT_GT(read, lines.size() / 3);
}
