/*
 * Tests for CLogLineReader, which hands out one line per ReadLine call until it returns false,
 * from plain or gzip files. ReadAll collects every line, and ErrorOf turns a thrown CConvertError
 * into its message so failures compare as plain strings. Each line-end case runs twice, once raw
 * and once gzipped, so both paths must split the same way. Further tests cover gzip found by
 * content, gzip members one after another, error wording, a FIFO with no writer and a file that
 * shrinks while it is read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestFiles.h"
#include "convert/ConvertError.h"
#include "convert/LogLineReader.h"

namespace {

std::vector<std::string> ReadAll(const std::filesystem::path& path) {
    CLogLineReader reader(path.string());
    std::vector<std::string> lines;
    // Each view is copied into a std::string straight away, so nothing depends on it after the
    // next ReadLine call.
    std::string_view line;
    while (reader.ReadLine(line))
        lines.emplace_back(line);
    return lines;
}

std::string ErrorOf(const std::filesystem::path& path) {
    try {
        ReadAll(path);
    } catch (const CConvertError& error) {
        return error.what();
    }
    // A plain sentinel, so a test that expects a message fails visibly when reading succeeds.
    return "no error";
}

} // namespace

TEST(LogLineReader, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // big.substr(1) is 1048575 x's, so its "\r" is the last byte of the first 1 MiB and "\n" the
    // first byte after it: the CR LF pair straddles the edge.
    const std::string big(1 << 20, 'x'); // the reader's first buffer, exactly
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
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        WriteBytes(dir.File("log"), test.bytes);
        EXPECT_EQ(ReadAll(dir.File("log")), test.lines);
        // The same bytes gzipped must give the same lines.
        WriteBytes(dir.File("log.gz"), Gzip(test.bytes));
        EXPECT_EQ(ReadAll(dir.File("log.gz")), test.lines) << "gzip";
    }
}

TEST(LogLineReader, GzipIsDetectedFromContentAndMembersFollowEachOther) {
    TempDir dir;
    const auto path = dir.File("access.log"); // no .gz in the name
    // Two gzip members back to back; the reader must go on into the second one after the first
    // ends.
    const std::string zipped = Gzip("a\nb\n") + Gzip("c\n");
    WriteBytes(path, zipped);
    CLogLineReader reader(path.string());
    EXPECT_TRUE(reader.IsCompressed());
    EXPECT_EQ(reader.FileSize(), static_cast<std::int64_t>(zipped.size()));
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.ReadLine(line))
        lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
    // At the end CompressedPos has reached the whole on-disk size that FileSize reported, not the
    // uncompressed length.
    EXPECT_EQ(reader.CompressedPos(), static_cast<std::int64_t>(zipped.size()));
}

TEST(LogLineReader, FailuresNameTheFileAndTheReason) {
    TempDir dir;
    const auto missing = dir.File("missing.log");
    EXPECT_EQ(ErrorOf(missing),
              "cannot open access log '" + missing.string() + "': No such file or directory");
    // Opening a directory succeeds and only reading it fails, hence "cannot read" rather than
    // "cannot open".
    EXPECT_EQ(ErrorOf(dir.Path()), "cannot read access log '" + dir.Path().string() + "': Is a directory");

    std::string zipped = Gzip(std::string(100000, 'q') + "\n");
    // Halving keeps the gzip header intact but ends the stream early, which must be reported as
    // cut short rather than damaged.
    zipped.resize(zipped.size() / 2);
    WriteBytes(dir.File("cut.gz"), zipped);
    EXPECT_EQ(ErrorOf(dir.File("cut.gz")),
              "cannot read access log '" + dir.File("cut.gz").string() +
                  "': the compressed data is cut short");

    std::string damaged = Gzip(std::string(1000, 'q'));
    // Bytes 12 and 13 lie just past the 10-byte gzip header, inside the deflate data; find is used
    // because further detail may follow the message.
    damaged[12] ^= 0x55;
    damaged[13] ^= 0x55;
    WriteBytes(dir.File("bad.gz"), damaged);
    EXPECT_NE(ErrorOf(dir.File("bad.gz")).find("the compressed data is damaged"), std::string::npos);
}

TEST(LogLineReader, NamedPipeWithoutWriterEndsInsteadOfWaiting) {
    TempDir dir;
    const auto fifo = dir.File("pipe");
    // Opening a FIFO for reading normally waits for a writer; the reader must return with no lines
    // instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(ReadAll(fifo).empty());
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
    // The content is 1088890 bytes (70 + 720 + 8100 + 90000 + 990000), more than the 1 MiB first
    // buffer, so later reads meet the shortened file.
    std::filesystem::resize_file(path, 10);
    std::size_t more = 0;
    while (reader.ReadLine(line))
        ++more;
    EXPECT_LT(more, 100000u); // what was already buffered, then the end
}
