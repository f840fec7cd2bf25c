/*
 * Runs whole conversions through CLogConverter to check line selection: a period bounded by since
 * and until, a chosen site of a vhost log, and a host read from a logged header. Conversion writes
 * the log into a temporary folder, converts it to visitors.xml through a RecordingOwner and
 * returns the saved visits in brief. Each selected run is compared with an unselected run of only
 * the lines it should keep. The converter's counters then show how many lines the selection left
 * out, and why.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "filters/IsoInstant.h"

namespace {

// A combined line of host at a time of 01/Mar/2024 ("10:00:00 +0000").
std::string Combined(const std::string& host, const std::string& time) {
    // Every line is a GET of / with status 200 and 1024 bytes, so lines differ only in host and
    // time.
    return host + " - - [01/Mar/2024:" + time + "] \"GET / HTTP/1.0\" 200 1024 \"-\" \"-\"\n";
}
// A vhost_combined line of site ("example.com:443").
std::string Vhost(const std::string& site, const std::string& host, const std::string& time) {
    return site + " " + Combined(host, time);
}

// CompileLogFormat returns a variant, and std::get throws unless it holds a CLogFormat, so a
// format string that fails to compile ends the test at once.
CLogFormat Format(const std::string& value, bool clientAddressOptional = false) {
    return std::get<CLogFormat>(CompileLogFormat(value, clientAddressOptional));
}

// One log converted with options; the visitor log in brief.
class Conversion {
public:
    std::vector<std::string> Run(const std::string& log, const ConvertOptions& options) {
        WriteBytes(dir.File("access.log"), log);
        converter.ConvertLogToXml(dir.File("access.log").string(), options);
        return SavedVisitsInBrief(*owner.savePath);
    }

    TempDir dir;
    RecordingOwner owner;
    CLogConverter converter{owner, [] { return -60; }};

    // The save path is set in the constructor body, after dir exists, so each Run saves
    // visitors.xml inside this object's own folder.
    Conversion() { owner.savePath = dir.File("visitors.xml").string(); }
};

// A fresh Conversion per call keeps the expected result from sharing any folder or converter state
// with the run under test.
std::vector<std::string> Converted(const std::string& log, const ConvertOptions& options = {}) {
    return Conversion().Run(log, options);
}

TEST(Period, KeepsTheLinesFromSinceUpToButNotUntil) {
    ConvertOptions options;
    options.selection.since = ReadIsoInstant("2024-03-01T10:00Z");
    options.selection.until = ReadIsoInstant("2024-03-01T11:00Z");
    const std::string log =
        Combined("early", "09:59:59 +0000") + Combined("atsince", "10:00:00 +0000") +
        Combined("inside", "10:59:59 +0000") + Combined("atuntil", "11:00:00 +0000") +
        // 10:30 UTC in another zone
        Combined("zoned", "03:30:00 -0700") + Combined("zonedlate", "18:00:00 +0700");
    Conversion conversion;
    EXPECT_EQ(conversion.Run(log, options), Converted(Combined("atsince", "10:00:00 +0000") +
                                                      Combined("inside", "10:59:59 +0000") +
                                                      Combined("zoned", "03:30:00 -0700")));
    // since is inclusive and until exclusive, and each line's time carries its own offset. So
    // 03:30 -0700 is 10:30Z and kept, while 18:00 +0700 is 11:00Z and left out. That leaves three
    // lines outside the period, none skipped as unreadable, and all six accepted.
    EXPECT_EQ(conversion.converter.Selection().OutsidePeriod(), 3);
    EXPECT_EQ(conversion.converter.SkippedLines().Total(), 0);
    EXPECT_EQ(conversion.converter.AcceptedLines(), 6);
}

TEST(Period, ComparesTheLogsOwnInstantUnderLocalTime) {
    ConvertOptions options;
    options.selection.since = ReadIsoInstant("2024-03-01T17:00Z");
    Conversion conversion;
    conversion.owner.localTime = true; // the dates become "...:18:00:00 +0100"
    conversion.Run(Combined("before", "09:59:59 -0700") + Combined("at", "10:00:00 -0700"),
                   options);
    // since is 17:00Z, so 09:59:59 -0700 (16:59:59Z) is left out and 10:00:00 -0700 (17:00Z) is
    // kept, giving a single page.
    EXPECT_EQ(conversion.converter.Selection().OutsidePeriod(), 1);
    EXPECT_EQ(conversion.converter.m_xmlConvert.GetAttribute("totalpages"), "1");
}

TEST(Period, LinesLeftOutTakeNoPartInTheVisitRule) {
    // "b" between two requests of "a" would end a's visit under the host-change rule, and an
    // early request of "a" would start its idle time sooner.
    const std::string log = Combined("a", "10:00:00 +0000") + Combined("b", "08:00:00 +0000") +
                            Combined("a", "10:20:00 +0000") + Combined("a", "08:30:00 +0000");
    const std::string kept = Combined("a", "10:00:00 +0000") + Combined("a", "10:20:00 +0000");
    // This runs under both visit rules, with no idle limit and with a 30-minute one. The expected
    // result converts only the in-period lines, so any influence of the left-out lines on visits
    // would show as a difference.
    for (const std::optional<std::int64_t> idle : {std::optional<std::int64_t>(), {30}}) {
        SCOPED_TRACE(idle ? "idle rule" : "host-change rule");
        ConvertOptions options;
        options.idleMinutes = idle;
        const std::vector<std::string> whole = Converted(kept, options);
        options.selection.since = ReadIsoInstant("2024-03-01T09:00Z");
        EXPECT_EQ(Converted(log, options), whole);
    }
}

TEST(Period, ALineWhoseDateCannotBeReadIsLeftOut) {
    ConvertOptions options;
    options.selection.until = ReadIsoInstant("2030-01-01Z");
    Conversion conversion;
    conversion.Run(Combined("a", "10:00:00 +0000") +
                       "b - - [someday] \"GET / HTTP/1.0\" 200 1024 \"-\" \"-\"\n",
                   options);
    // The line with an unreadable date is still accepted, but it falls outside the period and is
    // counted there rather than among skipped lines.
    EXPECT_EQ(conversion.converter.AcceptedLines(), 2);
    EXPECT_EQ(conversion.converter.Selection().OutsidePeriod(), 1);
}

TEST(Site, KeepsTheChosenSiteWhateverItsCaseAndPort) {
    const std::string log = Vhost("example.com:443", "a", "10:00:00 +0000") +
                            Vhost("other.org:80", "a", "10:01:00 +0000") +
                            Vhost("EXAMPLE.com:80", "a", "10:02:00 +0000") +
                            Vhost("other.org:80", "b", "10:03:00 +0000");
    ConvertOptions options;
    options.logFormat = Format("vhost_combined");
    const std::vector<std::string> kept =
        Converted(Vhost("example.com:443", "a", "10:00:00 +0000") +
                      Vhost("EXAMPLE.com:80", "a", "10:02:00 +0000"),
                  options);
    // The site matches regardless of case and port, so Example.com keeps both example.com lines
    // and the two other.org lines count as other sites. With a site chosen, the site tally stays
    // empty.
    options.selection.site = "Example.com";
    Conversion conversion;
    EXPECT_EQ(conversion.Run(log, options), kept);
    EXPECT_EQ(conversion.converter.Selection().OtherSites(), 2);
    EXPECT_TRUE(conversion.converter.Selection().Sites().Empty());
}

TEST(Site, TheSitesOfALogAreCountedMostLinesFirst) {
    std::string log;
    // Site i gets i + 1 lines, so site11 leads with 12 and site9 is third with 10. The names are
    // tallied without their port.
    for (int i = 0; i < 12; ++i)
        for (int n = 0; n <= i; ++n)
            log += Vhost("site" + std::to_string(i) + ".example:80", "a", "10:00:00 +0000");
    ConvertOptions options;
    options.logFormat = Format("vhost_combined");
    Conversion conversion;
    conversion.Run(log, options);
    const CSiteTally& sites = conversion.converter.Selection().Sites();
    EXPECT_EQ(sites.Count(), 12u);
    const std::vector<CSiteTally::Site> largest = sites.Largest(3);
    ASSERT_EQ(largest.size(), 3u);
    EXPECT_EQ(largest[0].name, "site11.example");
    EXPECT_EQ(largest[0].lines, 12);
    EXPECT_EQ(largest[2].name, "site9.example");
    EXPECT_EQ(largest[2].lines, 10);
}

TEST(HostFrom, TheChosenHeaderIsTheHost) {
    // The header value is logged quoted after the size. Formats compile with the client address
    // optional so the last two cases can leave it out.
    const std::string xff = R"(apache:%h %t "%r" %>s %b "%{X-Forwarded-For}i")";
    const auto Line = [](const std::string& client, const std::string& header) {
        return client + " [01/Mar/2024:10:00:00 +0000] \"GET / HTTP/1.0\" 200 5 \"" + header +
               "\"\n";
    };
    const struct {
        std::string name, format, log;
        std::vector<std::string> trusted;
        std::string host;
    } cases[] = {
        {"the rightmost address", xff, Line("10.0.0.1", "203.0.113.7, 10.0.0.2"), {}, "10.0.0.2"},
        {"past trusted proxies",
         xff,
         Line("10.0.0.1", "203.0.113.7, 10.0.0.2"),
         {"10.0.0.0/8"},
         "203.0.113.7"},
        {"no header: the client address", xff, Line("10.0.0.1", "-"), {}, "10.0.0.1"},
        {"no address: the client address", xff, Line("10.0.0.1", "unknown"), {}, "10.0.0.1"},
        {"escapes decoded", xff, Line("10.0.0.1", "\\x32\\x30\\x33.0.113.7"), {}, "203.0.113.7"},
        {"nginx's name",
         R"(nginx:$remote_addr [$time_local] "$request" $status $bytes_sent "$http_x_forwarded_for")",
         Line("10.0.0.1", "[2001:db8::7]:443"),
         {},
         "2001:db8::7"},
        {"another header as it is",
         R"(apache:%t "%r" %>s %b "%{X-Real-IP}i")",
         Line("", "203.0.113.9").substr(1),
         {},
         "203.0.113.9"},
        {"without a client address, the header as logged",
         R"(apache:%t "%r" %>s %b "%{X-Forwarded-For}i")",
         Line("", "-").substr(1),
         {},
         "-"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ConvertOptions options;
        options.logFormat = Format(test.format, true);
        // The kept header is named in lower case, and KeepHeader must accept it before the host
        // can come from it. Only X-Forwarded-For is treated as a list of proxies.
        const std::string key =
            test.format.find("Real") != std::string::npos ? "x-real-ip" : "x-forwarded-for";
        ASSERT_TRUE(options.logFormat.KeepHeader(key));
        options.selection.hostFromHeader = true;
        options.selection.headerIsForwardedFor = key == "x-forwarded-for";
        for (const std::string& range : test.trusted)
            options.selection.trustedProxies.push_back(*AddressRange::Parse(range));
        const std::vector<std::string> brief = Converted(test.log, options);
        ASSERT_FALSE(brief.empty());
        // Each brief line begins with the host, up to the first blank.
        EXPECT_EQ(brief.front().substr(0, brief.front().find(' ')), test.host);
    }
}

} // namespace
