/*
 * Checks that converting logs a batch of CRecordBatch::kMaxLines lines at a time gives the same
 * results wherever a batch ends. The results checked are visits, skipped lines, reports of logs
 * out of date order, and how a stop request is handled. Logs writes each log to a temporary folder
 * and converts them all with one CLogConverter, and SavedVisitsInBrief reads the saved visitor log
 * back as short lines. CBatchGroupingThread is also driven directly: every BeginLog and Add must
 * reach its two callbacks once and in order. A throw from a callback must reach whoever feeds the
 * grouping, with no line handed on after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "convert/BatchGroupingThread.h"

namespace {

// Cases place host changes, idle gaps, skipped lines and log starts at kBatch - 1, kBatch and
// kBatch + 1 lines.
constexpr std::size_t kBatch = CRecordBatch::kMaxLines;

// Every line carries the same date, zone, request, status and 1024 bytes. Only host, time and
// agent vary.
std::string At(const std::string& host, const std::string& time, const std::string& agent = "-") {
    return host + " - - [10/Oct/2000:" + time + " -0700] \"GET / HTTP/1.0\" 200 1024 \"-\" \"" +
           agent + "\"\n";
}
// count identical lines, so only their number decides where batches end.
std::string Lines(std::size_t count, const std::string& host,
                  const std::string& time = "13:55:36") {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i)
        lines += At(host, time);
    return lines;
}
// "host visits pages: time ...", as SavedVisitsInBrief gives it.
std::string Visitor(const std::string& host, std::size_t pages,
                    const std::vector<std::string>& visitTimes) {
    // The visit count is the number of visit times given. Each time is followed by the fixed -0700
    // zone.
    std::string text =
        host + " " + std::to_string(visitTimes.size()) + " " + std::to_string(pages) + ":";
    for (const std::string& time : visitTimes)
        text += " " + time + " -0700";
    return text;
}
// The third number equals pages because each line carries 1024 bytes, so n lines make n kilobytes.
std::string Totals(std::size_t visits, std::size_t pages) {
    return "totals " + std::to_string(visits) + " " + std::to_string(pages) + " " +
           std::to_string(pages);
}

// Logs converted together, in the order given, into a visitor log in a folder of their own.
struct Logs {
    // The logs are named log1, log2, … in the order given, and the visitor log is saved in the
    // same folder.
    explicit Logs(const std::vector<std::string>& contents) {
        for (const std::string& content : contents) {
            paths.push_back(dir.File("log" + std::to_string(paths.size() + 1)).string());
            WriteBytes(paths.back(), content);
        }
        owner.savePath = dir.File("visitors.xml").string();
    }

    TempDir dir;
    std::vector<std::string> paths;
    RecordingOwner owner;
    CLogConverter converter{owner, [] { return -60; }};
};

// Lines are grouped a batch at a time; what a visit is must not depend on where one batch ends.
TEST(BatchEdges, VisitsAndSkippedLinesAreTheSameWhereverABatchEnds) {
    // The agent alone is half of kMaxTextBytes, so a batch runs out of text room after very few
    // such lines, long before kMaxLines.
    const std::string longAgent(CRecordBatch::kMaxTextBytes / 2, 'x');
    struct Case {
        const char* name;
        std::string log;
        std::optional<std::int64_t> idleMinutes;
        std::vector<std::string> expected;
        std::vector<std::string> rejected;
    };
    // For example, kBatch - 1 A lines, 3 B lines and 1 A line make two visits for A with kBatch
    // pages between them. That gives 3 visits and kBatch + 3 pages in total, however the batches
    // split the lines.
    const Case cases[] = {
        {"a log smaller than a batch",
         Lines(1, "A") + Lines(1, "B") + Lines(1, "A"),
         std::nullopt,
         {Visitor("A", 2, {"13:55:36", "13:55:36"}), Visitor("B", 1, {"13:55:36"}), Totals(3, 3)},
         {}},
        {"a visit that goes on into the next batch",
         Lines(kBatch - 1, "A") + Lines(3, "B") + Lines(1, "A"),
         std::nullopt,
         {Visitor("A", kBatch, {"13:55:36", "13:55:36"}), Visitor("B", 3, {"13:55:36"}),
          Totals(3, kBatch + 3)},
         {}},
        {"a host that changes with the first line of a batch",
         Lines(kBatch, "A") + Lines(kBatch, "B") + Lines(1, "A"),
         std::nullopt,
         {Visitor("A", kBatch + 1, {"13:55:36", "13:55:36"}), Visitor("B", kBatch, {"13:55:36"}),
          Totals(3, 2 * kBatch + 1)},
         {}},
        {"an idle gap at the first line of a batch",
         Lines(kBatch, "A", "13:00:00") + Lines(1, "A", "14:00:00"),
         30,
         {Visitor("A", kBatch + 1, {"13:00:00", "14:00:00"}), Totals(2, kBatch + 1)},
         {}},
        {"a skipped line as the first line of a batch",
         Lines(kBatch, "A") + "no date here\n" + Lines(1, "A"),
         std::nullopt,
         {Visitor("A", kBatch + 1, {"13:55:36"}), Totals(1, kBatch + 1)},
         {"0:" + std::to_string(kBatch + 1) + " no bracketed date no date here"}},
        {"lines long enough to fill a batch before its count",
         At("A", "13:00:00", longAgent) + At("A", "13:00:01", longAgent) +
             At("B", "13:00:02", longAgent) + At("A", "13:00:03", longAgent),
         std::nullopt,
         {Visitor("A", 3, {"13:00:00", "13:00:03"}), Visitor("B", 1, {"13:00:02"}), Totals(3, 4)},
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Logs logs({test.log});
        ConvertOptions options;
        // With no idle limit, only a change of host splits a visit.
        options.idleMinutes = test.idleMinutes;
        ASSERT_TRUE(logs.converter.ConvertLogToXml(logs.paths, options));
        EXPECT_EQ(SavedVisitsInBrief(*logs.owner.savePath), test.expected);
        EXPECT_EQ(logs.owner.rejected, test.rejected);
    }
}

// The logs' order is checked on the grouping side: each log's dates must stay its own, the
// empty logs counted, wherever a batch ends.
TEST(BatchEdges, EachLogKeepsItsOwnDates) {
    // Logs are numbered from 0. The "an empty log between" case expects no report for log 2
    // against log 0 across the empty log 1, but one for log 3 against log 2.
    struct Case {
        const char* name;
        std::vector<std::string> logs;
        std::vector<std::string> overlaps; // "log: first < previous last"
    };
    const Case cases[] = {
        {"a log that begins with a batch",
         {Lines(kBatch, "A", "12:00:00"), Lines(1, "A", "11:00:00")},
         {"1: 10/Oct/2000:11:00:00 -0700 < 10/Oct/2000:12:00:00 -0700"}},
        {"a log that begins within a batch",
         {Lines(kBatch + 1, "A", "12:00:00"), Lines(2, "A", "11:00:00")},
         {"1: 10/Oct/2000:11:00:00 -0700 < 10/Oct/2000:12:00:00 -0700"}},
        {"an empty log between",
         {Lines(kBatch - 1, "A", "12:00:00"), "", Lines(1, "A", "10:00:00"),
          Lines(1, "A", "09:00:00")},
         {"3: 10/Oct/2000:09:00:00 -0700 < 10/Oct/2000:10:00:00 -0700"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Logs logs(test.logs);
        ASSERT_TRUE(logs.converter.ConvertLogToXml(logs.paths));
        std::vector<std::string> overlaps;
        for (const LogOrderOverlap& overlap : logs.converter.OverlappingLogs())
            overlaps.push_back(std::to_string(overlap.log) + ": " + overlap.firstDate + " < " +
                               overlap.previousLastDate);
        EXPECT_EQ(overlaps, test.overlaps);
    }
}

// A stop is seen at the first question after it is asked, whether batches are still waiting to
// be grouped or not, and nothing is completed.
TEST(BatchEdges, AStopIsSeenAtOnceBetweenAndWithinBatches) {
    // Stops fall in the first batch, just before, at and after its end, and inside the fourth of
    // four batches (4 * kBatch lines).
    for (const std::size_t stopAfter :
         {std::size_t{1}, kBatch - 1, kBatch, kBatch + 1, 3 * kBatch + 1}) {
        SCOPED_TRACE("stop after " + std::to_string(stopAfter) + " questions");
        Logs logs({Lines(2 * kBatch, "A") + Lines(2 * kBatch, "B")});
        logs.owner.stopAfterChecks = static_cast<int>(stopAfter);
        EXPECT_FALSE(logs.converter.ConvertLogToXml(logs.paths));
        // The owner must be asked exactly once more than stopAfterChecks, so no question follows
        // the one that sees the stop.
        EXPECT_EQ(logs.owner.stopChecks, logs.owner.stopAfterChecks + 1);
        // Only progress calls may appear: no totals, save or completion.
        for (const std::string& call : logs.owner.calls)
            EXPECT_TRUE(call.starts_with("range") || call.starts_with("pos")) << call;
    }
}

// Every line kept reaches the grouping once, in the order kept, each batch after the logs begun
// before its first line.
TEST(BatchGroupingThread, HandsOverEveryLineOnceInOrder) {
    struct Case {
        const char* name;
        std::vector<std::size_t> linesPerLog;
    };
    // Empty logs between full ones must still produce their "log" marker.
    const Case cases[] = {
        {"nothing", {}},
        {"empty logs only", {0, 0}},
        {"one line", {1}},
        {"a batch less one", {kBatch - 1}},
        {"one batch", {kBatch}},
        {"one batch and one line", {kBatch + 1}},
        {"logs that end within and with batches", {kBatch + 3, 0, kBatch - 3, 2 * kBatch, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> expected, grouped;
        {
            // The first callback marks a log's start, and the second receives each line handed to
            // grouping.
            CBatchGroupingThread grouping({[&] { grouped.push_back("log"); },
                                           [&](const CRecordBatch::Line& line) {
                                               grouped.push_back(std::string(line.host));
                                           }});
            for (std::size_t log = 0; log < test.linesPerLog.size(); ++log) {
                grouping.BeginLog();
                expected.push_back("log");
                for (std::size_t line = 0; line < test.linesPerLog[log]; ++line) {
                    // Each host names its log and line, so a line lost, repeated or moved shows in
                    // the comparison.
                    const std::string host = std::to_string(log) + "." + std::to_string(line);
                    CLogRecord record;
                    record.m_strHost = host;
                    grouping.Add(record);
                    expected.push_back(host);
                }
            }
            grouping.Finish();
        }
        // grouped is compared only after the block has destroyed the grouping object, so no
        // callback can still be adding to it.
        EXPECT_EQ(grouped, expected);
    }
}

// What grouping throws (memory running out) ends the conversion on the converting thread.
TEST(BatchGroupingThread, AFailureWhileGroupingReachesTheConvertingThread) {
    // The failure falls on the first line, inside the second batch, and on the very last line.
    for (const std::size_t failingLine : {std::size_t{0}, kBatch + 5, 4 * kBatch - 1}) {
        SCOPED_TRACE("failing line " + std::to_string(failingLine));
        std::size_t lines = 0;
        const auto convert = [&] {
            CBatchGroupingThread grouping({[] {},
                                           [&](const CRecordBatch::Line&) {
                                               // lines is counted before the comparison, so the
                                               // failing call is counted too. That is why lines ==
                                               // failingLine + 1 shows no call came after it.
                                               if (lines++ == failingLine)
                                                   throw std::runtime_error("out of memory");
                                           }});
            for (std::size_t line = 0; line < 4 * kBatch; ++line)
                grouping.Add(CLogRecord());
            grouping.Finish();
        };
        EXPECT_THROW(convert(), std::runtime_error);
        // Nothing is grouped after the failure.
        EXPECT_EQ(lines, failingLine + 1);
    }
}

} // namespace
