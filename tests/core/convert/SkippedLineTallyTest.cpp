#include <gtest/gtest.h>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "logline/LogLineParser.h"
#include "convert/LogLineReader.h"
#include "convert/SkippedLineTally.h"

namespace {

const std::string kGood =
    R"L(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 5 "-" "-")L";

} // namespace

// The reason is the first part of the head that is missing, and only lines the parser rejects
// have one: a bad calendar date or a missing request still make an access-log line.
TEST(SkipReasonOf, NamesTheFirstMissingPartOfTheHead) {
    const struct {
        std::string line;
        std::optional<SkipReason> reason;
    } cases[] = {
        {"", SkipReason::EmptyLine},
        {"   ", SkipReason::NoHost},
        {"\t]", SkipReason::NoHost},
        {"]", SkipReason::NoHost},
        {"192.0.2.1", SkipReason::NoIdentityOrUser},
        {"192.0.2.1 -", SkipReason::NoIdentityOrUser},
        // The date read as the user leaves no bracketed date behind it.
        {"192.0.2.1 - [10/Oct/2000:13:55:36 -0700]", SkipReason::NoBracketedDate},
        {"192.0.2.1 - -", SkipReason::NoBracketedDate},
        {"192.0.2.1 - - 10/Oct/2000:13:55:36 -0700", SkipReason::NoBracketedDate},
        {"192.0.2.1 - - [] \"GET / HTTP/1.0\"", SkipReason::NoBracketedDate},
        {"192.0.2.1 - - x [10/Oct/2000:13:55:36 -0700]", SkipReason::NoBracketedDate},
        {"this line has no date and is skipped", SkipReason::NoBracketedDate},
        {kGood, std::nullopt},
        {"192.0.2.1 - - [31/Feb/2000:13:55:36 -0700]", std::nullopt},
        {"192.0.2.1 - - [x]", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        EXPECT_EQ(SkipReasonOf(test.line), test.reason);
        CLogRecord record;
        EXPECT_EQ(ParseLogLine(test.line, record), !test.reason.has_value());
    }
}

TEST(SkippedLineTally, CountsEveryLineButKeepsOnlyTheFirstSamples) {
    CSkippedLineTally tally;
    for (std::int64_t n = 1; n <= 250; ++n)
        tally.Add(0, n, n % 2 ? SkipReason::EmptyLine : SkipReason::NoHost, "");
    EXPECT_EQ(tally.Total(), 250);
    EXPECT_EQ(tally.Count(SkipReason::EmptyLine), 125);
    EXPECT_EQ(tally.Count(SkipReason::NoHost), 125);
    EXPECT_EQ(tally.Count(SkipReason::LineTooLong), 0);
    ASSERT_EQ(tally.Samples().size(), CSkippedLineTally::kMaxSamples);
    EXPECT_EQ(tally.Samples().front().lineNumber, 1);
    EXPECT_EQ(tally.Samples().back().lineNumber, 100);
    EXPECT_EQ(tally.Samples().back().reason, SkipReason::NoHost);
    tally.Clear();
    EXPECT_EQ(tally.Total(), 0);
    EXPECT_TRUE(tally.Samples().empty());
}

TEST(SkippedLineTally, SampleTextIsTheLinesStartWithControlsEscaped) {
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    const struct {
        const char* name;
        std::string line;
        std::string text;
    } cases[] = {
        {"controls", std::string("a\tb\x1b[2J\x7f\0z", 10), "a\\x09b\\x1B[2J\\x7F\\x00z"},
        {"cut at 200 bytes", std::string(300, 'x'), std::string(200, 'x')},
        {"not inside a character", std::string(199, 'x') + euro + "y", std::string(199, 'x')},
        {"a character ending at 200", std::string(197, 'x') + euro + "y",
         std::string(197, 'x') + euro},
        {"bytes above ASCII kept", "caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CSkippedLineTally tally;
        tally.Add(0, 7, SkipReason::NoBracketedDate, test.line);
        EXPECT_EQ(tally.Samples().front().text, test.text);
    }
}

TEST(LogConverterSkippedLines, EverySkippedLineReachesTheOwnerWithItsNumber) {
    TempDir dir;
    WriteBytes(dir.File("access.log"),
               kGood + "\n\n \nhost only\n" + kGood + "\r\nno date at all\r" + kGood);
    RecordingOwner owner;
    CLogConverter converter(owner);
    ASSERT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string()));
    EXPECT_EQ(owner.rejected, (std::vector<std::string>{"0:2 empty line ", "0:3 no host  ",
                                                        "0:4 no identity or user token host only",
                                                        "0:6 no bracketed date no date at all"}));
    const CSkippedLineTally& rejects = converter.SkippedLines();
    EXPECT_EQ(rejects.Total(), 4);
    EXPECT_EQ(rejects.Count(SkipReason::NoBracketedDate), 1);
    ASSERT_EQ(rejects.Samples().size(), 4u);
    EXPECT_EQ(rejects.Samples()[3].lineNumber, 6);
    EXPECT_EQ(rejects.Samples()[3].text, "no date at all");
    EXPECT_EQ(converter.AcceptedLines(), 3);
}

TEST(LogConverterSkippedLines, ALineTooLongToHoldIsToldApartFromAnEmptyOne) {
    TempDir dir;
    WriteBytes(dir.File("access.log"), kGood + "\n" +
                                           std::string(CLogLineReader::kMaxLineLength + 1, 'a') +
                                           "\n\n" + kGood);
    RecordingOwner owner;
    CLogConverter converter(owner);
    ASSERT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string()));
    EXPECT_EQ(owner.rejected, (std::vector<std::string>{"0:2 line too long ", "0:3 empty line "}));
    EXPECT_EQ(converter.SkippedLines().Count(SkipReason::LineTooLong), 1);
}

TEST(LogConverterSkippedLines, ANewConversionStartsANewTally) {
    TempDir dir;
    WriteBytes(dir.File("bad.log"), "\n\n");
    WriteBytes(dir.File("good.log"), kGood);
    RecordingOwner owner;
    CLogConverter converter(owner);
    ASSERT_TRUE(converter.ConvertLogToXml(dir.File("bad.log").string()));
    EXPECT_EQ(converter.SkippedLines().Total(), 2);
    ASSERT_TRUE(converter.ConvertLogToXml(dir.File("good.log").string()));
    EXPECT_EQ(converter.SkippedLines().Total(), 0);
    EXPECT_TRUE(converter.SkippedLines().Samples().empty());
}
