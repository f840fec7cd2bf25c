/*
 * Checks ReadVisitorLog, which passes a CVisitorLogListener the totals, each visitor's attributes
 * and each visit, with request and agent when VisitContent::RequestAndAgent is asked for. A file
 * in the exact form the log converter writes is read piece by piece. Any other file is read the
 * general way, and the listener first gets Restart so it can drop what it already received. The
 * tests compare the two readings event for event, using a converted log and copies changed by one
 * text replacement.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "analyze/VisitorLogReading.h"
#include "convert/LogConverter.h"

namespace {

// Every event as a line of text, and how often the reading started again.
class CRecordingListener : public CVisitorLogListener {
public:
    void OnTotals(std::string_view visitors, std::string_view pages,
                  std::string_view kilobytes) override {
        events.push_back("totals " + std::string(visitors) + " " + std::string(pages) + " " +
                         std::string(kilobytes));
    }
    void OnVisitor(std::string_view host, std::string_view visits, std::string_view pages,
                   std::string_view bytes) override {
        events.push_back("visitor " + std::string(host) + " " + std::string(visits) + " " +
                         std::string(pages) + " " + std::string(bytes));
    }
    // A visit outside its visitor's first visits element is marked "|later".
    void OnVisit(const VisitSeen& visit) override {
        events.push_back("visit " + std::string(visit.date) + "|" + std::string(visit.request) +
                         "|" + std::string(visit.agent) + (visit.inFirstVisits ? "" : "|later"));
    }
    // Clears what the first reading delivered, so events hold only the reading that finished;
    // restarts counts how often this happened.
    void Restart() override {
        events.clear();
        ++restarts;
    }

    std::vector<std::string> events;
    int restarts = 0;
};

// Keeps the listener beside the result, so its events outlive ReadFile.
struct Read {
    VisitorLogReading reading;
    CRecordingListener listener;
};

Read ReadFile(const std::filesystem::path& path, VisitContent content) {
    Read read;
    CXmlCursor cursor;
    read.reading = ReadVisitorLog(cursor, path.string(), content, read.listener);
    return read;
}

// A visitor log as the converter writes it, with text that needs every escape.
std::string ConvertedVisitorLog(const TempDir& dir) {
    WriteBytes(
        dir.File("access.log"),
        "10.0.0.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /a?x=1&y=<2> HTTP/1.0\" 200 2000 "
        "\"-\" \"Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0\"\n"
        "10.0.0.2 - - [10/Oct/2000:13:56:00 -0700] \"GET /robots.txt HTTP/1.0\" 200 40 "
        "\"-\" \"curl/8.0 'quoted' \\x01\"\n"
        "10.0.0.1 - - [10/Oct/2000:15:00:00 -0700] \"GET / HTTP/1.0\" 200 1500 \"-\" \"\"\n");
    RecordingOwner owner;
    CLogConverter converter(owner);
    owner.savePath = dir.File("visitors.xml").string();
    EXPECT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string()));
    return ReadBytes(dir.File("visitors.xml"));
}

// Replaces the first match only. A missing match fails the test, and ASSERT_NE returns from this
// function, leaving the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

} // namespace

// The piece-by-piece reading of the writer's own form and the general reading of any other
// hand the listener the same, event for event.
TEST(VisitorLogReading, TheWritersFormAndAnyOtherReadAlike) {
    TempDir dir;
    std::string written = ConvertedVisitorLog(dir);
    std::string edited = written;
    // A comment before the root is still well-formed XML, but the file is no longer in the
    // writer's exact form.
    Replace(edited, "?><dataroot", "?><!-- edited --><dataroot");
    WriteBytes(dir.File("edited.xml"), edited);

    for (const VisitContent content : {VisitContent::DateOnly, VisitContent::RequestAndAgent}) {
        const Read own = ReadFile(dir.File("visitors.xml"), content);
        const Read other = ReadFile(dir.File("edited.xml"), content);
        ASSERT_EQ(own.reading.outcome, VisitorLogOutcome::Loaded);
        ASSERT_EQ(other.reading.outcome, VisitorLogOutcome::Loaded);
        EXPECT_EQ(own.listener.restarts, 0);
        EXPECT_EQ(other.listener.restarts, 1);
        EXPECT_EQ(own.listener.events, other.listener.events);
        ASSERT_EQ(own.listener.events.size(), 6u);
    }
    const Read own = ReadFile(dir.File("visitors.xml"), VisitContent::RequestAndAgent);
    EXPECT_EQ(own.listener.events[2],
              "visit 10/Oct/2000:13:55:36 -0700|/a?x=1&y=<2>|"
              "Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0");
}

// Files close to the writer's form but not in it are read the general way, and what that way
// says of them stands: the texts as written, or the reason the file is not well-formed.
TEST(VisitorLogReading, NearlyTheWritersFormIsReadTheGeneralWay) {
    struct Case {
        const char* name;
        std::string from, to;
        VisitorLogOutcome outcome;
        const char* expectedEvent; // one of the events, when Loaded
    };
    // Each edit takes the file out of the writer's form, so every case restarts once. A comment
    // after the root still loads, but text after it or a missing end tag makes the file not
    // well-formed.
    const Case cases[] = {
        {"a count with a leading zero keeps it", "visits=\"2\"", "visits=\"02\"",
         VisitorLogOutcome::Loaded, "visitor 10.0.0.1 02 2 3500"},
        {"a negative count", "bytes=\"40\"", "bytes=\"-40\"", VisitorLogOutcome::Loaded,
         "visitor 10.0.0.2 1 1 -40"},
        {"a second visits element", "</visits><whois/></visitor></dataroot>",
         "</visits><visits><visit date=\"d\"/></visits><whois/></visitor></dataroot>",
         VisitorLogOutcome::Loaded, "visit d|||later"},
        {"a comment after the root", "</dataroot>\n", "</dataroot>\n<!-- kept -->\n",
         VisitorLogOutcome::Loaded, "visitor 10.0.0.2 1 1 40"},
        {"text after the root", "</dataroot>\n", "</dataroot>\ntrailing",
         VisitorLogOutcome::LoadFailed, ""},
        {"no end", "</dataroot>\n", "", VisitorLogOutcome::LoadFailed, ""},
    };
    TempDir dir;
    const std::string written = ConvertedVisitorLog(dir);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string edited = written;
        Replace(edited, test.from, test.to);
        WriteBytes(dir.File("edited.xml"), edited);
        const Read read = ReadFile(dir.File("edited.xml"), VisitContent::RequestAndAgent);
        EXPECT_EQ(read.reading.outcome, test.outcome);
        EXPECT_EQ(read.listener.restarts, 1);
        if (test.outcome == VisitorLogOutcome::Loaded)
            EXPECT_THAT(read.listener.events, testing::Contains(test.expectedEvent));
        else
            EXPECT_NE(read.reading.error, "");
    }
}
