#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>

#include "RecordingOwner.h"
#include "ScopedTimeZone.h"
#include "TestFiles.h"
#include "analyze/VisitorLogAnalysis.h"
#include "convert/ConvertError.h"
#include "filters/AddressRange.h"
#include "logformat/LogFormat.h"

namespace {

// A request of host at minute m after 30/Mar/2024 23:00 UTC: the clocks of central Europe go
// forward at minute 120, so a local-time conversion meets both offsets.
std::string Request(const std::string& host, int minute, const std::string& path = "/") {
    const int total = 23 * 60 + minute;
    const int day = 30 + total / 1440;
    char date[64];
    std::snprintf(date, sizeof date, "%02d/Mar/2024:%02d:%02d:00 +0000", day, total % 1440 / 60,
                  total % 60);
    return host + " - - [" + date + "] \"GET " + path + " HTTP/1.1\" 200 1024 \"-\" \"agent/1\"\n";
}

// The three files of a rotated set, oldest first, each a list of lines: hosts interleaved, visits
// running on into the next file under both rules, and lines that are skipped.
const std::vector<std::vector<std::string>> kRotatedSet = {
    {Request("A", 0), Request("A", 2, "/a"), Request("B", 5), "junk line\n", Request("A", 8, "/b"),
     Request("C", 10), Request("C", 12, "/c")},
    {Request("C", 15, "/d"), Request("B", 20), "\n", Request("A", 50), Request("B", 55, "/x"),
     Request("B", 58, "/y")},
    {Request("B", 62, "/z"), Request("A", 100), Request("C", 118), Request("C", 121, "/e"),
     "no date here\n", Request("A", 125), Request("A", 160, "/f")},
};

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t n = 0; n < count; ++n)
        text += lines[n];
    return text;
}

struct LogFile {
    std::string name;
    std::string content;
    bool gzip = false;
    bool pipe = false; // a named pipe instead, with no writer
};
using LogSet = std::vector<LogFile>; // oldest first, as given to the update

// The time a visitor log was written differs from run to run.
std::string WithoutCreated(const std::string& bytes) {
    static const std::regex created(R"( created="[^"]*")");
    return std::regex_replace(bytes, created, "");
}
// The bytes a one-run conversion and an update must share: a plain conversion writes no position.
std::string Comparable(const std::string& bytes) {
    static const std::regex position(R"(<\?tallyvane-position [^?]*\?>)");
    return std::regex_replace(WithoutCreated(bytes), position, "");
}

// How a conversion is shaped: its options and the owner's local-time switch.
struct Shape {
    ConvertOptions options;
    bool localTime = false;
};

// A visitor log kept up to date from logs that change between runs, in one folder of its own.
class UpdatedLog {
    TempDir m_dir; // before the paths in it

public:
    UpdatedLog() { std::filesystem::create_directory(m_dir.File("logs")); }

    // Writes the logs as set (removing the ones not named) and updates the visitor log from them.
    void Update(const LogSet& logs, const Shape& shape = {}) {
        Write(logs);
        UpdateFrom(Paths(logs), shape);
    }
    // Updates from the logs as they stand in the folder.
    void UpdateFrom(const std::vector<std::string>& paths, const Shape& shape = {}) {
        RecordingOwner owner;
        owner.localTime = shape.localTime;
        owner.savePath = visitorLog;
        CLogConverter converter(owner);
        ASSERT_TRUE(converter.UpdateVisitorLog(paths, shape.options, visitorLog));
        ASSERT_TRUE(owner.outcome);
        ASSERT_EQ(owner.outcome->error, std::nullopt);
    }
    // The CConvertError an update gives, the visitor log's bytes checked unchanged. Only the
    // line before the position is checked once the reading has started, with the progress shown.
    std::string Refusal(const LogSet& logs, const Shape& shape = {}, bool whileReading = false) {
        Write(logs);
        const std::string before = ReadBytes(visitorLog);
        RecordingOwner owner;
        owner.localTime = shape.localTime;
        owner.savePath = visitorLog;
        CLogConverter converter(owner);
        std::string message = "no error";
        try {
            converter.UpdateVisitorLog(Paths(logs), shape.options, visitorLog);
        } catch (const CConvertError& error) {
            message = error.what();
        }
        EXPECT_EQ(owner.calls.empty(), !whileReading);
        EXPECT_EQ(ReadBytes(visitorLog), before);
        return message;
    }
    // A plain conversion of the logs, saved at output.
    void Convert(const LogSet& logs, const std::string& output, const Shape& shape = {}) {
        Write(logs);
        RecordingOwner owner;
        owner.localTime = shape.localTime;
        owner.savePath = output;
        CLogConverter converter(owner);
        EXPECT_TRUE(converter.ConvertLogToXml(Paths(logs), shape.options));
    }
    // The visitor log a plain conversion of the logs writes, as Comparable.
    std::string ConvertedOnce(const LogSet& logs, const Shape& shape = {}) {
        const std::string once = m_dir.File("once.xml").string();
        Convert(logs, once, shape);
        return Comparable(ReadBytes(once));
    }
    std::string Path(const std::string& name) const { return m_dir.File("logs/" + name).string(); }
    std::string Saved() const { return ReadBytes(visitorLog); }

    const std::string visitorLog = m_dir.File("visitors.xml").string();

private:
    void Write(const LogSet& logs) const {
        std::vector<std::filesystem::path> gone;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.File("logs")))
            if (std::ranges::none_of(
                    logs, [&](const LogFile& log) { return log.name == entry.path().filename(); }))
                gone.push_back(entry.path());
        for (const std::filesystem::path& path : gone)
            std::filesystem::remove(path);
        for (const LogFile& log : logs) {
            if (!log.pipe)
                WriteBytes(Path(log.name), log.gzip ? Gzip(log.content) : log.content);
            else if (!std::filesystem::exists(Path(log.name)) &&
                     ::mkfifo(Path(log.name).c_str(), 0600) != 0)
                throw std::runtime_error("mkfifo failed");
        }
    }
    std::vector<std::string> Paths(const LogSet& logs) const {
        std::vector<std::string> paths;
        for (const LogFile& log : logs)
            paths.push_back(Path(log.name));
        return paths;
    }
};

// Where one run of the exactness table stops: the lines of file `file` the log holds so far, and
// the first bytes of the line after them, which the server is still writing.
struct Cut {
    std::size_t file;
    std::size_t lines;
    std::size_t partialBytes = 0;
};

// The rotated set as a run at cut sees it: the files before the cut's one rotated (the oldest
// compressed), the cut's file the current access.log.
LogSet SetAt(const Cut& cut) {
    LogSet logs;
    for (std::size_t file = 0; file <= cut.file; ++file) {
        const std::vector<std::string>& lines = kRotatedSet[file];
        if (file < cut.file) {
            logs.push_back(
                {"access.log." + std::to_string(cut.file - file) + (file == 0 ? ".gz" : ""),
                 Joined(lines, lines.size()), file == 0});
            continue;
        }
        std::string content = Joined(lines, cut.lines);
        if (cut.partialBytes > 0)
            content += lines[cut.lines].substr(0, cut.partialBytes);
        logs.push_back({"access.log", content});
    }
    return logs;
}

const Cut kWhole{2, kRotatedSet[2].size()};

std::vector<Cut> EveryLine(std::size_t partialBytes) {
    std::vector<Cut> cuts;
    for (std::size_t file = 0; file < kRotatedSet.size(); ++file)
        for (std::size_t lines = 0; lines < kRotatedSet[file].size(); ++lines)
            if (partialBytes < kRotatedSet[file][lines].size())
                cuts.push_back({file, lines, partialBytes});
    return cuts;
}

struct ExactnessCase {
    const char* name;
    std::vector<Cut> runs; // before the last, which reads the whole set
};

const ExactnessCase kExactnessCases[] = {
    {"inside a visit", {{0, 1}}},
    {"between visits", {{0, 3}}},
    {"inside a visit that runs into the next file", {{0, 6}}},
    {"at a file's end, the next one not there yet", {{0, 7}}},
    {"at a file's end, the next one there and empty", {{0, 7}, {1, 0}}},
    {"inside the file that is compressed by the next run", {{0, 4}}},
    {"a partial last line held back, then completed", {{1, 3, 10}}},
    {"a partial first line, nothing else read", {{0, 0, 15}}},
    {"a partial line completed in a file rotated since", {{0, 6, 20}, {2, 1}}},
    {"runs with nothing new between them", {{1, 2}, {1, 2}, {1, 2, 5}, {1, 2, 5}}},
    {"across all three files", {{0, 3}, {0, 7}, {1, 0}, {1, 4, 5}, {2, 2}, {2, 5, 30}}},
    {"a run after every line", EveryLine(0)},
    {"a run after every line, the next one half written", EveryLine(25)},
};

std::vector<std::pair<std::string, Shape>> EveryShape() {
    std::vector<std::pair<std::string, Shape>> shapes;
    for (const std::optional<std::int64_t> idle :
         {std::optional<std::int64_t>(), std::optional<std::int64_t>(30)}) {
        const std::string rule = idle ? "idle 30 minutes, " : "host change, ";
        Shape shape;
        shape.options.idleMinutes = idle;
        shapes.emplace_back(rule + "as logged", shape);
        shape.localTime = true;
        shapes.emplace_back(rule + "local standard time", shape);
        shape.options.localTimeWithDaylightSaving = true;
        shapes.emplace_back(rule + "local with daylight saving", shape);
    }
    return shapes;
}

// Sets a zone with daylight saving whose change falls inside the rotated set.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_zone.Set("CET-1CEST,M3.5.0,M10.5.0/3");
        ::tzset();
    }

private:
    ScopedTimeZone m_zone;
};

} // namespace

// However the reading is cut into runs, the visitor log is the one a single conversion writes.
TEST_F(UpdateTest, ManyRunsGiveTheOneRunVisitorLog) {
    for (const auto& [shapeName, shape] : EveryShape()) {
        const std::string once = UpdatedLog().ConvertedOnce(SetAt(kWhole), shape);
        for (const ExactnessCase& test : kExactnessCases) {
            SCOPED_TRACE(shapeName + ": " + test.name);
            UpdatedLog log;
            for (const Cut& cut : test.runs)
                log.Update(SetAt(cut), shape);
            log.Update(SetAt(kWhole), shape);
            EXPECT_EQ(Comparable(log.Saved()), once);
            // Nothing new: only the time it was written changes, the position too stays.
            const std::string before = log.Saved();
            log.Update(SetAt(kWhole), shape);
            EXPECT_EQ(WithoutCreated(log.Saved()), WithoutCreated(before));
        }
    }
}

// A visitor log that another program has written out again in its own form (indented here) is
// no longer read the fast way, which knows only this program's form; it goes on all the same.
TEST_F(UpdateTest, AVisitorLogInAnotherFormGoesOnTheSame) {
    const std::string once = UpdatedLog().ConvertedOnce(SetAt(kWhole));
    UpdatedLog log;
    log.Update(SetAt({1, 2}));
    std::string indented = log.Saved();
    for (std::size_t at = indented.find("<visitor "); at != std::string::npos;
         at = indented.find("<visitor ", at + 4))
        indented.insert(at, "\n  ");
    WriteBytes(log.visitorLog, indented);
    log.Update(SetAt(kWhole));
    EXPECT_EQ(Comparable(log.Saved()), once);
}

namespace {

// Line n of a log that grows: three hosts taking turns, four minutes apart.
std::string Numbered(int n) {
    return Request("h" + std::to_string(n % 3), 4 * n, "/" + std::to_string(n));
}
std::string Lines(int from, int to) {
    std::string text;
    for (int n = from; n < to; ++n)
        text += Numbered(n);
    return text;
}

void Append(const std::string& path, const std::string& bytes) {
    WriteBytes(path, ReadBytes(path) + bytes);
}

struct RotationCase {
    const char* name;
    LogSet first; // read by the first run
    std::function<void(UpdatedLog&)> rotate;
    std::vector<std::string> given; // to the second run
    LogSet history;                 // every line ever logged, for a one-run conversion
};

} // namespace

// An update goes straight to its position in a plain log, or reads up to it where it must (a
// compressed log, a last line longer than it looks back over); either way the lines after it
// keep their numbers in the log, as a skipped line's report shows.
TEST_F(UpdateTest, LinesAfterThePositionKeepTheirNumbers) {
    const std::string longLine = Request("h1", 1, "/" + std::string(70000, 'x'));
    const struct {
        const char* name;
        std::string first;
        bool gzip;
    } cases[] = {
        {"plain", Lines(0, 5), false},
        {"compressed", Lines(0, 5), true},
        {"a long last line", Lines(0, 4) + longLine, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        UpdatedLog log;
        log.Update({{"access.log", test.first, test.gzip}});
        RecordingOwner owner;
        owner.savePath = log.visitorLog;
        CLogConverter converter(owner);
        WriteBytes(log.Path("access.log"),
                   test.gzip ? Gzip(test.first + "no date here\n") : test.first + "no date here\n");
        ASSERT_TRUE(converter.UpdateVisitorLog({log.Path("access.log")}, {}, log.visitorLog));
        ASSERT_EQ(converter.SkippedLines().Samples().size(), 1U);
        EXPECT_EQ(converter.SkippedLines().Samples()[0].lineNumber, 6);
        EXPECT_EQ(converter.LinesRead(), 1);
    }
}

// logrotate's ways of moving the log aside between two runs: the second run reads only the lines
// the first did not, wherever they are now.
TEST_F(UpdateTest, GoesOnAcrossARotation) {
    const RotationCase cases[] = {
        {"renamed",
         {{"access.log", Lines(0, 4)}},
         [](UpdatedLog& log) {
             Append(log.Path("access.log"), Lines(4, 6));
             std::filesystem::rename(log.Path("access.log"), log.Path("access.log.1"));
             WriteBytes(log.Path("access.log"), Lines(6, 9));
         },
         {"access.log.1", "access.log"},
         {{"a", Lines(0, 6)}, {"b", Lines(6, 9)}}},
        {"renamed and compressed",
         {{"access.log", Lines(0, 4)}},
         [](UpdatedLog& log) {
             WriteBytes(log.Path("access.log.1.gz"),
                        Gzip(ReadBytes(log.Path("access.log")) + Lines(4, 6)));
             std::filesystem::remove(log.Path("access.log"));
             WriteBytes(log.Path("access.log"), Lines(6, 9));
         },
         {"access.log.1.gz", "access.log"},
         {{"a", Lines(0, 6)}, {"b", Lines(6, 9)}}},
        {"copied, then truncated and written anew",
         {{"access.log", Lines(0, 4)}},
         [](UpdatedLog& log) {
             Append(log.Path("access.log"), Lines(4, 6));
             std::filesystem::copy_file(log.Path("access.log"), log.Path("access.log.1"));
             std::filesystem::resize_file(log.Path("access.log"), 0);
             Append(log.Path("access.log"), Lines(6, 9));
         },
         {"access.log.1", "access.log"},
         {{"a", Lines(0, 6)}, {"b", Lines(6, 9)}}},
        {"the oldest deleted, the current one grown",
         {{"access.log.2", Request("gone", 0)},
          {"access.log.1", Lines(1, 3)},
          {"access.log", Lines(3, 5)}},
         [](UpdatedLog& log) {
             std::filesystem::remove(log.Path("access.log.2"));
             Append(log.Path("access.log"), Lines(5, 7));
         },
         {"access.log.1", "access.log"},
         {{"a", Request("gone", 0)}, {"b", Lines(1, 3)}, {"c", Lines(3, 7)}}},
        {"the oldest deleted, the current one rotated into its place",
         {{"access.log.1", Request("gone", 0)}, {"access.log", Lines(1, 4)}},
         [](UpdatedLog& log) {
             std::filesystem::remove(log.Path("access.log.1"));
             Append(log.Path("access.log"), Lines(4, 5));
             std::filesystem::rename(log.Path("access.log"), log.Path("access.log.1"));
             WriteBytes(log.Path("access.log"), Lines(5, 8));
         },
         {"access.log.1", "access.log"},
         {{"a", Request("gone", 0)}, {"b", Lines(1, 5)}, {"c", Lines(5, 8)}}},
    };
    for (const RotationCase& test : cases) {
        SCOPED_TRACE(test.name);
        UpdatedLog log;
        log.Update(test.first);
        test.rotate(log);
        std::vector<std::string> paths;
        for (const std::string& name : test.given)
            paths.push_back(log.Path(name));
        log.UpdateFrom(paths);
        EXPECT_EQ(Comparable(log.Saved()), UpdatedLog().ConvertedOnce(test.history));
    }
}

namespace {

struct OptionsCase {
    const char* name;
    std::function<void(Shape&)> recorded;
    std::function<void(Shape&)> given;
    const char* givenZone = nullptr; // the zone the update runs in, when another
};

LineSelectionOptions FromForwardedFor() {
    LineSelectionOptions selection;
    selection.hostFromHeader = true;
    selection.headerIsForwardedFor = true;
    return selection;
}

} // namespace

TEST_F(UpdateTest, OtherOptionsAreRefused) {
    const auto none = [](Shape&) {};
    const auto localTime = [](Shape& shape) { shape.localTime = true; };
    const OptionsCase cases[] = {
        {"the idle rule added", none, [](Shape& s) { s.options.idleMinutes = 30; }},
        {"the idle rule dropped", [](Shape& s) { s.options.idleMinutes = 30; }, none},
        {"another idle time", [](Shape& s) { s.options.idleMinutes = 30; },
         [](Shape& s) { s.options.idleMinutes = 31; }},
        {"local time", none, localTime},
        {"daylight saving", localTime,
         [](Shape& s) {
             s.localTime = true;
             s.options.localTimeWithDaylightSaving = true;
         }},
        {"another zone", localTime, localTime, "EST5EDT"},
        {"another log format", none,
         [](Shape& s) { s.options.logFormat = std::get<CLogFormat>(CompileLogFormat("common")); }},
        {"the host from a header", none,
         [](Shape& s) { s.options.selection = FromForwardedFor(); }},
        {"a trusted proxy", [](Shape& s) { s.options.selection = FromForwardedFor(); },
         [](Shape& s) {
             s.options.selection = FromForwardedFor();
             s.options.selection.trustedProxies.push_back(*AddressRange::Parse("10.0.0.0/8"));
         }},
        {"one site", none, [](Shape& s) { s.options.selection.site = "www.example.com"; }},
        {"a period's start", none, [](Shape& s) { s.options.selection.since = 0; }},
        {"a period's end", none, [](Shape& s) { s.options.selection.until = 0; }},
    };
    for (const OptionsCase& test : cases) {
        SCOPED_TRACE(test.name);
        Shape recorded, given;
        test.recorded(recorded);
        test.given(given);
        UpdatedLog log;
        log.Update({{"access.log", Lines(0, 3)}}, recorded);
        ScopedTimeZone zone;
        if (test.givenZone) {
            zone.Set(test.givenZone);
            ::tzset();
        }
        EXPECT_TRUE(log.Refusal({{"access.log", Lines(0, 5)}}, given)
                        .starts_with("visitor log '" + log.visitorLog +
                                     "' was converted with other options ("));
    }
}

TEST_F(UpdateTest, AVisitorLogWithoutAPositionIsRefused) {
    UpdatedLog log;
    log.Convert({{"access.log", Lines(0, 3)}}, log.visitorLog);
    EXPECT_TRUE(log.Refusal({{"access.log", Lines(0, 5)}})
                    .starts_with("visitor log '" + log.visitorLog + "' holds no reading position"));
}

TEST_F(UpdateTest, LogsWithoutThePositionAreRefused) {
    UpdatedLog log;
    log.Update({{"access.log", Lines(0, 3)}});
    const std::string offset = std::to_string(Lines(0, 3).size());
    EXPECT_TRUE(log.Refusal({{"other.log", Lines(3, 6)}})
                    .starts_with("none of the access logs given holds where visitor log '" +
                                 log.visitorLog + "' stopped reading: byte " + offset +
                                 " of the log whose first line is '" +
                                 Numbered(0).substr(0, Numbered(0).size() - 1) + "'"));
}

// Past the lines that make a log's identity, a change before the position is told as one.
TEST_F(UpdateTest, AChangedLineBeforeThePositionIsRefused) {
    const std::string start = Lines(0, 120);
    ASSERT_GT(start.size(), static_cast<std::size_t>(CLogIdentity::kBytes) + 1000);
    const std::string last = Numbered(120);
    struct Case {
        const char* name;
        std::string changed; // the log as the update finds it
    };
    const Case cases[] = {
        {"the last line edited", start + Request("h9", 480) + Lines(121, 123)},
        {"the last line cut short", start + last.substr(0, 20) + "\n" + Lines(121, 123)},
        {"a line before it removed", Lines(0, 119) + last + Lines(121, 123)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        UpdatedLog log;
        log.Update({{"access.log", start + last}});
        EXPECT_TRUE(log.Refusal({{"access.log", test.changed}}, {}, true)
                        .starts_with("access log '" + log.Path("access.log") +
                                     "' no longer holds, at byte " +
                                     std::to_string(start.size() + last.size()) +
                                     ", the line that visitor log '" + log.visitorLog +
                                     "' read last"));
    }
}

TEST_F(UpdateTest, ANamedPipeAmongTheLogsIsRefused) {
    UpdatedLog log;
    log.Update({{"access.log", Lines(0, 3)}});
    EXPECT_TRUE(log.Refusal({{"access.log", Lines(0, 5)}, {"pipe.log", "", false, true}})
                    .starts_with("cannot update from access log '" + log.Path("pipe.log") +
                                 "': it is not a regular file"));
}

// The position is a processing instruction, which the analysis passes over.
TEST_F(UpdateTest, TheAnalysisReadsAVisitorLogWithAPosition) {
    UpdatedLog log;
    log.Update({{"access.log", Lines(0, 20)}});
    const std::string plain = log.visitorLog + ".plain.xml";
    log.Convert({{"access.log", Lines(0, 20)}}, plain);
    ASSERT_NE(log.Saved().find("<?tallyvane-position "), std::string::npos);
    const auto analysed = [](const std::string& path) {
        CXmlCursor cursor;
        const VisitorLogSummary summary = AnalyzeVisitorLog(cursor, path);
        EXPECT_EQ(summary.outcome, VisitorLogSummary::Outcome::Loaded) << summary.error;
        std::vector<std::string> lines{summary.totalVisitors + " " + summary.totalPages + " " +
                                       summary.totalKB};
        for (const VisitorRowView row : summary.rows) {
            std::string cells;
            for (const std::string_view cell : VisitorCells(row))
                cells += std::string(cell) + "|";
            lines.push_back(cells);
        }
        return lines;
    };
    const std::vector<std::string> expected = analysed(plain);
    EXPECT_EQ(expected.size(), 4u);
    EXPECT_EQ(analysed(log.visitorLog), expected);
}
