#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <regex>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "convert/ConvertError.h"
#include "files/FileDescriptor.h"

namespace {

const std::string kDataDir = TALLYVANE_TEST_DATA;

// A request of host at a time of 10/Oct/2000 ("13:55:36 -0700").
std::string At(const std::string& host, const std::string& time) {
    return host + " - - [10/Oct/2000:" + time + "] \"GET / HTTP/1.0\" 200 1024 \"-\" \"-\"\n";
}
std::string Line(const std::string& host) {
    return At(host, "13:55:36 -0700");
}

// An owner that plays the writer of a named pipe at its nth stop query: a reader that took the
// pipe, still without a writer, for an empty log has passed it by then, and closed it.
class PipeWritingOwner : public RecordingOwner {
public:
    bool IsStopRequested() const override {
        const bool stop = RecordingOwner::IsStopRequested();
        if (pipeText && stopChecks == writeAtCheck) {
            // Without waiting: the pipe must be open for reading already.
            const CFileDescriptor pipe(::open(pipePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            wrote =
                pipe.Get() >= 0 && WriteAll(pipe.Get(), pipeText->data(), pipeText->size()) == 0;
            if (writerStaysSilent)
                silentWriter.emplace(::dup(pipe.Get()));
        }
        return stop;
    }

    std::string pipePath;
    std::optional<std::string> pipeText; // nothing: no writer ever comes
    int writeAtCheck = 1;
    // The writer keeps the pipe open after its text and writes nothing more, as "tail -f" does.
    bool writerStaysSilent = false;
    mutable bool wrote = false;
    mutable std::optional<CFileDescriptor> silentWriter;
};

// Logs written as log1, log2, ... in one folder and converted together, in that order.
class SeveralLogs {
public:
    explicit SeveralLogs(const std::vector<std::string>& contents) {
        for (const std::string& content : contents) {
            paths.push_back(dir.File("log" + std::to_string(paths.size() + 1)).string());
            WriteBytes(paths.back(), content);
        }
        owner.savePath = dir.File("visitors.xml").string();
    }
    bool Run(const ConvertOptions& options = {}) {
        return converter.ConvertLogToXml(paths, options);
    }
    // The log at index becomes a named pipe with no writer.
    void MakePipe(std::size_t index) {
        std::filesystem::remove(paths[index]);
        if (::mkfifo(paths[index].c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
        owner.pipePath = paths[index];
    }

    // "host visits pages: first-request-time ..." for each visitor, then the totals.
    std::vector<std::string> Summary() const { return SavedVisitsInBrief(*owner.savePath); }

    TempDir dir;
    std::vector<std::string> paths;
    PipeWritingOwner owner;
    CLogConverter converter{owner, [] { return -60; }};
};

// The saved visitor log without its creation time, which differs from run to run.
std::string SavedWithoutCreationTime(const std::string& path) {
    static const std::regex created(R"(created="[^"]*")");
    return std::regex_replace(ReadBytes(path), created, "created=\"\"");
}

struct StreamCase {
    const char* name;
    std::vector<std::string> logs;
    std::optional<std::int64_t> idleMinutes;
    std::vector<std::string> expected;
};

} // namespace

TEST(SeveralLogs, AreReadAsOneLog) {
    const std::vector<StreamCase> cases = {
        {"a visit goes on into the next file",
         {Line("A") + Line("B"), Line("B") + Line("C")},
         std::nullopt,
         {"A 1 1: 13:55:36 -0700", "B 1 2: 13:55:36 -0700", "C 1 1: 13:55:36 -0700",
          "totals 3 4 4"}},
        {"a host back after another in the next file starts a visit",
         {Line("A") + Line("B"), Line("A")},
         std::nullopt,
         {"A 2 2: 13:55:36 -0700 13:55:36 -0700", "B 1 1: 13:55:36 -0700", "totals 3 3 3"}},
        {"an empty file between leaves the visit going",
         {Line("A"), "", Line("A")},
         std::nullopt,
         {"A 1 2: 13:55:36 -0700", "totals 1 2 2"}},
        {"a last line without its line end stays apart from the next file",
         {Line("A") + Line("B").substr(0, Line("B").size() - 1), Line("C")},
         std::nullopt,
         {"A 1 1: 13:55:36 -0700", "B 1 1: 13:55:36 -0700", "C 1 1: 13:55:36 -0700",
          "totals 3 3 3"}},
        {"the idle time runs on from the last request of the file before",
         {At("A", "13:00:00 -0700"), At("B", "13:05:00 -0700") + At("A", "13:20:00 -0700")},
         30,
         {"A 1 2: 13:00:00 -0700", "B 1 1: 13:05:00 -0700", "totals 2 3 3"}},
        {"an idle gap across files ends the visit",
         {At("A", "13:00:00 -0700"), "", At("A", "14:00:00 -0700")},
         30,
         {"A 2 2: 13:00:00 -0700 14:00:00 -0700", "totals 2 2 2"}},
    };
    for (const StreamCase& test : cases) {
        SCOPED_TRACE(test.name);
        SeveralLogs logs(test.logs);
        ConvertOptions options;
        options.idleMinutes = test.idleMinutes;
        ASSERT_TRUE(logs.Run(options));
        EXPECT_EQ(logs.Summary(), test.expected);
    }
}

// A skipped line is known by its log and its number within that log, as the user finds it there.
TEST(SeveralLogs, SkippedLinesAreNumberedWithinTheirLog) {
    SeveralLogs logs({Line("A") + "no date 1\n", "no date 2\n" + Line("B"), "", "\n"});
    ASSERT_TRUE(logs.Run());
    EXPECT_EQ(logs.owner.rejected,
              (std::vector<std::string>{"0:2 no bracketed date no date 1",
                                        "1:1 no bracketed date no date 2", "3:1 empty line "}));
    std::vector<std::string> sampled;
    for (const CSkippedLineTally::Sample& sample : logs.converter.SkippedLines().Samples())
        sampled.push_back(std::to_string(sample.log) + ":" + std::to_string(sample.lineNumber));
    EXPECT_EQ(sampled, (std::vector<std::string>{"0:2", "1:1", "3:1"}));
    EXPECT_EQ(logs.converter.LogPaths(), logs.paths);
    EXPECT_EQ(logs.converter.LinesRead(), 5);
    EXPECT_EQ(logs.converter.AcceptedLines(), 2);
}

// Each log that starts before the one read just before it ends is told, dates compared as
// instants; the logs are still read in the order given.
TEST(SeveralLogs, NeighboursOutOfOrderAreTold) {
    const auto withDate = [](const std::string& host, const std::string& date) {
        return host + " - - [" + date + "] \"GET / HTTP/1.0\" 200 1024 \"-\" \"-\"\n";
    };
    struct Case {
        const char* name;
        std::vector<std::string> logs;
        std::vector<std::string> overlaps; // "log: first < previous last"
    };
    const Case cases[] = {
        {"a rotated set newest first",
         {At("A", "12:00:00 -0700") + At("B", "12:30:00 -0700"),
          At("A", "11:00:00 -0700") + At("B", "11:30:00 -0700"),
          At("A", "10:00:00 -0700") + At("B", "10:30:00 -0700")},
         {"1: 10/Oct/2000:11:00:00 -0700 < 10/Oct/2000:12:30:00 -0700",
          "2: 10/Oct/2000:10:00:00 -0700 < 10/Oct/2000:11:30:00 -0700"}},
        {"the same set oldest first",
         {At("A", "10:00:00 -0700") + At("B", "10:30:00 -0700"),
          At("A", "11:00:00 -0700") + At("B", "11:30:00 -0700"),
          At("A", "12:00:00 -0700") + At("B", "12:30:00 -0700")},
         {}},
        {"one log", {At("A", "12:00:00 -0700") + At("B", "10:00:00 -0700")}, {}},
        {"a log may start in the second the one before ends",
         {At("A", "12:00:00 -0700"), At("A", "12:00:00 -0700")},
         {}},
        {"zones applied: a later clock reading that is an earlier instant",
         {At("A", "13:00:00 -0700"), At("A", "14:00:00 +0200")},
         {"1: 10/Oct/2000:14:00:00 +0200 < 10/Oct/2000:13:00:00 -0700"}},
        {"zones applied: an earlier clock reading that is a later instant",
         {At("A", "13:00:00 +0200"), At("A", "12:00:00 -0700")},
         {}},
        {"lines without a readable date play no part",
         {At("A", "12:00:00 -0700") + "no date\n" + withDate("A", "x"),
          withDate("A", "31/Feb/2000:10:00:00 -0700") + At("A", "11:00:00 -0700")},
         {"1: 10/Oct/2000:11:00:00 -0700 < 10/Oct/2000:12:00:00 -0700"}},
        {"only neighbours are compared",
         {At("A", "12:00:00 -0700"), "no date\n", At("A", "10:00:00 -0700")},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SeveralLogs logs(test.logs);
        ASSERT_TRUE(logs.Run());
        std::vector<std::string> overlaps;
        for (const LogOrderOverlap& overlap : logs.converter.OverlappingLogs())
            overlaps.push_back(std::to_string(overlap.log) + ": " + overlap.firstDate + " < " +
                               overlap.previousLastDate);
        EXPECT_EQ(overlaps, test.overlaps);
    }
}

// Cutting a log into pieces at any line must not change what it converts to.
TEST(SeveralLogs, ALogCutIntoPiecesGivesTheWholeLogsDocument) {
    const std::string whole = ReadBytes(kDataDir + "/worked_example.log");
    SeveralLogs reference({whole});
    ASSERT_TRUE(reference.Run());
    const std::string expected = SavedWithoutCreationTime(*reference.owner.savePath);
    for (std::size_t cut = whole.find('\n'); cut + 1 < whole.size();
         cut = whole.find('\n', cut + 1)) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        SeveralLogs pieces({whole.substr(0, cut + 1), Gzip(whole.substr(cut + 1))});
        ASSERT_TRUE(pieces.Run());
        EXPECT_EQ(SavedWithoutCreationTime(*pieces.owner.savePath), expected);
    }
}

TEST(SeveralLogs, ProgressRunsOverTheirTotalSize) {
    std::string plain, zipped;
    for (int i = 0; i < 3000; ++i) {
        plain += Line("p" + std::to_string(i % 5));
        zipped += Line("z" + std::to_string(i));
    }
    SeveralLogs logs({plain, Gzip(zipped), plain});
    ASSERT_TRUE(logs.Run());
    std::int64_t total = 0;
    for (const std::string& path : logs.paths)
        total += static_cast<std::int64_t>(std::filesystem::file_size(path));
    const auto& calls = logs.owner.calls;
    EXPECT_EQ(calls.front(), "range " + std::to_string(total));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.starts_with("range "); }),
              2); // the total, then the full bar at the end
    std::int64_t previous = 0;
    for (const std::string& call : calls) {
        if (!call.starts_with("pos ") || call == "pos 100")
            continue;
        const std::int64_t position = std::stoll(call.substr(4));
        EXPECT_GE(position, previous);
        EXPECT_LE(position, total);
        previous = position;
    }
    EXPECT_GT(previous, total - static_cast<std::int64_t>(plain.size()))
        << "the last file's progress";
}

TEST(SeveralLogs, NeverSavesOverAnyOfThem) {
    for (const std::size_t target : {0u, 1u, 2u}) {
        SCOPED_TRACE("log" + std::to_string(target + 1));
        SeveralLogs logs({Line("A"), Line("B"), Line("C")});
        logs.owner.savePath = logs.paths[target];
        ASSERT_TRUE(logs.Run());
        ASSERT_TRUE(logs.owner.outcome);
        EXPECT_EQ(logs.owner.outcome->error,
                  std::optional<std::string>("cannot write visitor log '" + logs.paths[target] +
                                             "': it is the access log being converted"));
        EXPECT_EQ(ReadBytes(logs.paths[target]),
                  Line(std::string(1, static_cast<char>('A' + target))));
    }
}

TEST(SeveralLogs, AMissingLogIsNamedBeforeAnyWork) {
    SeveralLogs logs({Line("A"), Line("B"), Line("C")});
    std::filesystem::remove(logs.paths[1]);
    try {
        logs.Run();
        FAIL() << "no error";
    } catch (const CConvertError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot open access log '" + logs.paths[1] + "': No such file or directory");
    }
    EXPECT_TRUE(logs.owner.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(*logs.owner.savePath));
}

TEST(SeveralLogs, ANamedPipeIsReadOnceItsWriterHasCome) {
    struct Case {
        const char* name;
        std::vector<std::string> logs; // the one that is "" becomes the pipe
        std::string written;
        int writeAtCheck; // the first after the lines before the pipe
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"alone",
         {""},
         Line("A") + Line("B"),
         1,
         {"A 1 1: 13:55:36 -0700", "B 1 1: 13:55:36 -0700", "totals 2 2 2"}},
        {"between two logs, a visit going on through it",
         {Line("A"), "", Line("B")},
         Line("A"),
         2,
         {"A 1 2: 13:55:36 -0700", "B 1 1: 13:55:36 -0700", "totals 2 3 3"}},
        {"its writer came and went without a word: an empty log",
         {Line("A"), "", Line("A")},
         "",
         2,
         {"A 1 2: 13:55:36 -0700", "totals 1 2 2"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SeveralLogs logs(test.logs);
        logs.MakePipe(static_cast<std::size_t>(std::find(test.logs.begin(), test.logs.end(), "") -
                                               test.logs.begin()));
        logs.owner.pipeText = test.written;
        logs.owner.writeAtCheck = test.writeAtCheck;
        // A writer that could not come stops the wait some seconds later instead of never.
        logs.owner.stopAfterChecks = test.writeAtCheck + 100;
        ASSERT_TRUE(logs.Run());
        EXPECT_TRUE(logs.owner.wrote);
        EXPECT_EQ(logs.Summary(), test.expected);
    }
}

TEST(SeveralLogs, AStopEndsTheWaitForAPipesWriter) {
    SeveralLogs logs({Line("A"), ""});
    logs.MakePipe(1);
    logs.owner.stopAfterChecks = 2; // one for the line, one while waiting, then stop
    EXPECT_FALSE(logs.Run());
    EXPECT_EQ(std::count(logs.owner.calls.begin(), logs.owner.calls.end(), "output path"), 0);
    EXPECT_FALSE(std::filesystem::exists(*logs.owner.savePath));
}

TEST(SeveralLogs, AStopEndsTheWaitForAPipesNextBytes) {
    SeveralLogs logs({""});
    logs.MakePipe(0);
    logs.owner.pipeText = Line("A") + "\n";
    logs.owner.writerStaysSilent = true;
    logs.owner.stopAfterChecks = 5; // the writer comes at the first, the line takes one
    EXPECT_FALSE(logs.Run());
    EXPECT_TRUE(logs.owner.wrote);
    EXPECT_EQ(std::count(logs.owner.calls.begin(), logs.owner.calls.end(), "output path"), 0);
    EXPECT_FALSE(std::filesystem::exists(*logs.owner.savePath));
}

TEST(SeveralLogs, TheSameFileNamedTwiceIsRefusedBeforeAnyWork) {
    struct Case {
        const char* name;
        std::string again; // another name for log1, "" for the same name
    };
    const Case cases[] = {
        {"the same name", ""},
        {"another way to the same name", "./log1"},
        {"a symbolic link", "alias"},
        {"a hard link", "hard"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SeveralLogs logs({Line("A"), Line("B")});
        const std::string first = logs.paths[0];
        std::filesystem::create_symlink("log1", logs.dir.File("alias"));
        std::filesystem::create_hard_link(first, logs.dir.File("hard"));
        const std::string again = test.again.empty() ? first : logs.dir.File(test.again).string();
        logs.paths.push_back(again);
        try {
            logs.Run();
            ADD_FAILURE() << "no error";
        } catch (const CConvertError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "access log '" + again + "' is the same file as access log '" + first + "'");
        }
        EXPECT_TRUE(logs.owner.calls.empty());
        EXPECT_FALSE(std::filesystem::exists(*logs.owner.savePath));
    }
}
