/*
 * Builds visitor XML fixtures, writes them to a temporary file and reads them back with
 * ReadReportContent, then renders the page with WriteHtmlReport into an in-memory sink. Each test
 * then inspects the HTML text with string searches and regular expressions. MakeReport ties these
 * steps together, and Section, BarTitles, Matches and Count cut the page into the parts a check
 * needs. The tests cover the totals and chart bars, the row limit of the visitors table, the
 * title, the content security policy and its hashes, the escaping of markup and control characters
 * from the log, and the extra sections that appear when a CVisitClassTally is passed in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "analyze/VisitClassOverview.h"
#include "report/HtmlReport.h"
#include "report/ReportScript.h"
#include "report/ReportStyle.h"
#include "report/Sha256.h"

namespace {

// Gathers every byte the report writes into one string, so the tests can search the finished page.
class StringSink final : public IByteSink {
public:
    void Write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// Fields are pasted into the XML as they are, so fixtures must hold text that is already
// XML-escaped.
struct FixtureVisitor {
    std::string host; // XML-escaped already
    std::string visits, pages, bytes;
    std::vector<std::string> dates;
    std::string request = "/"; // each visit's request, referrer and agent, XML-escaped already
};

// The dataroot totals are fixed at 3 visitors, 12 pages and 2000 KB whatever visitors are passed,
// which is where the totals section's 3, 12 and 2,000 come from.
std::string VisitorLogText(const std::vector<FixtureVisitor>& visitors) {
    std::string xml = "<?xml version=\"1.0\"?>\n<dataroot totalvisitors=\"3\" totalpages=\"12\" "
                      "totalKB=\"2000\">\n";
    for (const FixtureVisitor& v : visitors) {
        xml += "<visitor host=\"" + v.host + "\" visits=\"" + v.visits + "\" pages=\"" + v.pages +
               "\" bytes=\"" + v.bytes + "\"><visits>";
        // Each date becomes its own visit, and the one request text also fills the referrer and
        // agent, so an agent classifier sees the request string.
        for (const std::string& date : v.dates)
            xml += "<visit date=\"" + date + "\"><cmd>GET</cmd><request>" + v.request +
                   "</request><referrer>" + v.request + "</referrer><agent>" + v.request +
                   "</agent></visit>";
        xml += "</visits><whois/></visitor>\n";
    }
    return xml + "</dataroot>\n";
}

// Hours: a at 09, b at 10, 10 and 23, c at 09 and 10, giving 2 at 09, 3 at 10 and 1 at 23. Days:
// two visits on each of 1, 2 and 3 March. Ranked by visits, bytes or pages the order is b, c, a
// every time.
const std::vector<FixtureVisitor> kVisitors = {
    {"a.example", "1", "2", "500", {"01/Mar/2024:09:15:00 +0000"}},
    {"b.example",
     "3",
     "7",
     "2000000",
     {"01/Mar/2024:10:00:00 +0000", "03/Mar/2024:10:30:00 +0000", "03/Mar/2024:23:59:59 +0000"}},
    {"c.example",
     "2",
     "3",
     "1048576",
     {"02/Mar/2024:09:00:00 +0000", "02/Mar/2024:10:00:00 +0000"}},
};

// Keeps the parsed content next to the page, so a test can check the title without parsing HTML.
struct Report {
    ReportContent content;
    std::string html;
};

// The request is taken by value, so setting visitorLog here leaves the caller's copy alone;
// classes may be null, in which case no class tally is passed to the reader.
Report MakeReport(const std::string& xml, ReportRequest request = {},
                  CVisitClassTally* classes = nullptr) {
    TempDir dir;
    request.visitorLog = dir.File("visitors.xml").string();
    WriteBytes(request.visitorLog, xml);
    CXmlCursor cursor;
    ReportContentResult result = ReadReportContent(cursor, request, classes);
    EXPECT_EQ(result.error, "");
    StringSink sink;
    WriteHtmlReport(sink, result.content);
    return {std::move(result.content), std::move(sink.text)};
}

// The part of html from the element with id to the end of its section.
std::string Section(const std::string& html, const std::string& id) {
    // When the id is missing this returns empty; when no closing section follows, find gives npos
    // and the substring runs to the end of the page.
    const std::size_t start = html.find("id=\"" + id + "\"");
    if (start == std::string::npos)
        return {};
    return html.substr(start, html.find("</section>", start) - start);
}

// Each bar's label and value, as its SVG title tells them.
std::vector<std::pair<std::string, std::string>> BarTitles(const std::string& section) {
    // Static, so the pattern is built once; the value must be digits with comma grouping followed
    // by a lowercase word, such as "3 visits".
    static const std::regex kTitle(
        "<title>(?:Hour|Day|Host|Kind|Browser|System|Robot|Country) ([^<]*): ([0-9,]+) "
        "[a-z ]+</title>");
    std::vector<std::pair<std::string, std::string>> bars;
    for (std::sregex_iterator it(section.begin(), section.end(), kTitle), end; it != end; ++it)
        bars.emplace_back((*it)[1], (*it)[2]);
    return bars;
}

// Collects the first capture group of each non-overlapping match, in order.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.push_back((*it)[1]);
    return found;
}

std::vector<std::string> ListedHosts(const std::string& html) {
    return Matches(html, std::regex("<td class=\"host\">([^<]*)</td>"));
}

// Searching again from one past each hit counts overlapping occurrences too.
std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Every tag is one the report writes, none with an event handler or a URL in it, and no
// control character is left.
void ExpectOnlyTheReportsOwnMarkup(const std::string& html) {
    const std::set<std::string> written = {
        "!DOCTYPE", "html",    "head",  "meta", "title", "style", "body", "header", "h1",    "p",
        "main",     "section", "h2",    "dl",   "div",   "dt",    "dd",   "svg",    "line",  "text",
        "rect",     "table",   "thead", "tr",   "th",    "tbody", "td",   "span",   "script"};
    // The capture takes opening and closing tag names alike, including !DOCTYPE, so any tag the
    // report did not write fails here.
    for (const std::string& tag : Matches(html, std::regex("</?([!A-Za-z][A-Za-z0-9]*)")))
        EXPECT_TRUE(written.count(tag)) << tag;
    // Any attribute starting with "on" after whitespace inside a tag counts as an event handler.
    EXPECT_EQ(Matches(html, std::regex("(<[^>]*\\son[a-z]+=)")), std::vector<std::string>{});
    EXPECT_EQ(Matches(html, std::regex("(<[^>]*javascript:)")), std::vector<std::string>{});
    // One script, one table and balanced svg tags mean that no log text opened or closed an
    // element of its own.
    EXPECT_EQ(Count(html, "<script"), 1u);
    EXPECT_EQ(Count(html, "<svg"), Count(html, "</svg>"));
    EXPECT_EQ(Count(html, "<table"), 1u);
    EXPECT_EQ(Count(html, "<img"), 0u);
    // Newline is the only C0 control allowed; DEL is rejected as well.
    EXPECT_TRUE(std::none_of(html.begin(), html.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f;
    }));
}

// The ids of the page's sections, in their order.
std::vector<std::string> SectionIds(const std::string& html) {
    return Matches(html, std::regex("<section[^>]* id=\"([^\"]*)\""));
}

// Sections every report has, in order; class sections are inserted before the final visitors
// section.
const std::vector<std::string> kOverviewSections = {
    "totals", "visitsPerHour", "visitsPerDay", "topHostsByBytes", "topHostsByPages", "visitors"};

// A tally of who made the visits, told by the installed agent data set.
struct ClassTally {
    // An empty country path gives a default-constructed CountryDatabase.
    explicit ClassTally(const std::string& dataSet = "/usr/share/uap-core/regexes.yaml",
                        const std::filesystem::path& countryDatabase = {})
        : agents(dataSet),
          countries(countryDatabase.empty() ? CountryDatabase() : CountryDatabase(countryDatabase)),
          tally(agents, countries) {
        // gtest streams the message only when the check fails, that is, only when a warning is
        // there to dereference.
        EXPECT_FALSE(agents.Warning()) << *agents.Warning();
        EXPECT_EQ(countries.Warning(), "");
    }

    // Members are built in declaration order, so agents and countries exist before tally is
    // constructed from them.
    CAgentClassifier agents;
    CountryDatabase countries;
    CVisitClassTally tally;
};

} // namespace

TEST(HtmlReport, TotalsAndChartsShowTheOverviewsNumbers) {
    const std::string html = MakeReport(VisitorLogText(kVisitors)).html;
    EXPECT_EQ(Matches(Section(html, "totals"), std::regex("<dd>([^<]*)</dd>")),
              (std::vector<std::string>{"3", "12", "2,000", "3", "0"}));

    std::vector<std::pair<std::string, std::string>> hours;
    for (int hour = 0; hour < 24; ++hour) {
        // Two-digit labels "00" to "23", with the counts traced from kVisitors.
        const char label[] = {static_cast<char>('0' + hour / 10),
                              static_cast<char>('0' + hour % 10), 0};
        hours.emplace_back(label, hour == 9 ? "2" : hour == 10 ? "3" : hour == 23 ? "1" : "0");
    }
    struct Chart {
        const char* id;
        std::vector<std::pair<std::string, std::string>> bars;
        std::vector<std::string> axisTitles;
    };
    // Host charts list bars by value, largest first, and carry one axis title only.
    const Chart charts[] = {
        {"visitsPerHour", hours, {"Visits", "Hour"}},
        {"visitsPerDay",
         {{"2024-03-01", "2"}, {"2024-03-02", "2"}, {"2024-03-03", "2"}},
         {"Visits", "Day"}},
        {"topHostsByBytes",
         {{"b.example", "2,000,000"}, {"c.example", "1,048,576"}, {"a.example", "500"}},
         {"Bytes"}},
        {"topHostsByPages",
         {{"b.example", "7"}, {"c.example", "3"}, {"a.example", "2"}},
         {"Page views"}},
    };
    for (const Chart& chart : charts) {
        SCOPED_TRACE(chart.id);
        const std::string section = Section(html, chart.id);
        EXPECT_EQ(BarTitles(section), chart.bars);
        EXPECT_EQ(Count(section, "<svg"), 1u);
        EXPECT_EQ(Matches(section, std::regex("class=\"axis-title\"[^>]*>([^<]*)<")),
                  chart.axisTitles);
    }
    // 2,000,000 / 1,048,576 is about 1.907, shown as 1.9 MB.
    EXPECT_NE(Section(html, "topHostsByBytes").find(">2,000,000 (1.9 MB)</text>"),
              std::string::npos);
}

TEST(HtmlReport, VisitorsAreListedByVisitsUpToTheRowLimit) {
    struct Case {
        std::optional<std::size_t> rows;
        std::vector<std::string> hosts;
        const char* note;
    };
    // With only 3 visitors, the default limit and no limit both list all of them; the note wording
    // changes once rows cut the list.
    const Case cases[] = {
        {kDefaultReportRows,
         {"b.example", "c.example", "a.example"},
         "All 3 visitors, the most visits first."},
        {std::nullopt,
         {"b.example", "c.example", "a.example"},
         "All 3 visitors, the most visits first."},
        {2, {"b.example", "c.example"}, "The 2 visitors with the most visits, of 3."},
        {1, {"b.example"}, "The 1 visitor with the most visits, of 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows ? std::to_string(*c.rows) : "all");
        ReportRequest request;
        request.rows = c.rows;
        const std::string html = MakeReport(VisitorLogText(kVisitors), request).html;
        EXPECT_EQ(ListedHosts(html), c.hosts);
        EXPECT_NE(html.find(c.note), std::string::npos);
    }
    // Counts grouped, bytes with their short size, and the values the script sorts by.
    const std::string html = MakeReport(VisitorLogText(kVisitors)).html;
    EXPECT_NE(html.find("<td class=\"num\" data-v=\"2000000\">2,000,000 <span "
                        "class=\"short\">(1.9 MB)</span></td>"),
              std::string::npos);
    // 01 Mar 2024 00:00 UTC is 1709251200; adding 9 h 15 min (33300 s) gives the sort value
    // 1709284500.
    EXPECT_NE(html.find("<td data-v=\"1709284500\">01/Mar/2024:09:15:00 +0000</td>"),
              std::string::npos);
}

TEST(HtmlReport, TitleIsTheFileAndItsDaysUnlessGiven) {
    const Report spanned = MakeReport(VisitorLogText(kVisitors));
    // The title is the file name followed by the first and last visit day, joined by an em dash.
    EXPECT_EQ(spanned.content.title, "visitors.xml \u2014 2024-03-01 to 2024-03-03");
    const Report oneDay = MakeReport(VisitorLogText({kVisitors[0]}));
    EXPECT_EQ(oneDay.content.title, "visitors.xml \u2014 2024-03-01");
    // "yesterday" is not a readable date, so the title keeps only the file name and the page shows
    // a note instead of charts.
    const Report undated = MakeReport(VisitorLogText({{"a", "1", "1", "1", {"yesterday"}}}));
    EXPECT_EQ(undated.content.title, "visitors.xml");
    EXPECT_NE(undated.html.find("Nothing to show: no visit has a readable date."),
              std::string::npos);

    ReportRequest request;
    // The given title must be HTML-escaped in both the title element and the heading.
    request.title = "Q1 <b>&</b>";
    const std::string html = MakeReport(VisitorLogText(kVisitors), request).html;
    EXPECT_NE(html.find("<title>Q1 &lt;b&gt;&amp;&lt;/b&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("<h1>Q1 &lt;b&gt;&amp;&lt;/b&gt;</h1>"), std::string::npos);
}

// The policy names the style and the script the page holds, by the hashes of their exact text,
// and allows nothing else to load.
TEST(HtmlReport, PolicyAllowsOnlyThePagesOwnStyleAndScript) {
    const std::string html = MakeReport(VisitorLogText(kVisitors)).html;
    // Builds a CSP source expression, 'sha256-' plus the Base64 of the digest of the exact text,
    // so any edit to the style or script must keep the policy in step.
    const auto hash = [](std::string_view text) {
        const auto digest = Sha256(text);
        return "'sha256-" +
               Base64(
                   std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) +
               "'";
    };
    const std::string policy = "default-src 'none'; style-src " + hash(ReportStyle()) +
                               "; script-src " + hash(ReportScript()) +
                               "; img-src data:; base-uri 'none'; form-action 'none'";
    EXPECT_EQ(ReportContentSecurityPolicy(), policy);
    EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">"),
              std::string::npos);
    // Plus 8 and plus 7 skip the "<script>" and "<style>" tags; the text between the tags must
    // match byte for byte, or the hashes in the policy would not.
    const std::size_t script = html.find("<script>") + 8;
    EXPECT_EQ(html.substr(script, html.find("</script>") - script), ReportScript());
    const std::size_t style = html.find("<style>") + 7;
    EXPECT_EQ(html.substr(style, html.find("</style>") - style), ReportStyle());
    // Nothing before the body may point at an outside resource.
    for (const char* outside : {"http:", "https:", "//", "'self'", "url(", "@import", "src="})
        EXPECT_EQ(html.substr(0, html.find("<body>")).find(outside), std::string::npos) << outside;
}

TEST(HtmlReport, HostileLogTextStaysText) {
    // The XML escapes are undone when the log is read, so the report receives raw markup and must
    // escape it again. The third visit's date starts with "<b>" and cannot be read.
    const std::vector<FixtureVisitor> hostile = {
        {"&lt;script&gt;alert(1)&lt;/script&gt;",
         "9",
         "1",
         "1",
         {"01/Mar/2024:09:00:00 +0000"},
         "&lt;script&gt;alert(2)&lt;/script&gt;"},
        {"'&gt;&lt;img src=x onerror=alert(1)&gt;",
         "8",
         "2",
         "2",
         {"01/Mar/2024:10:00:00 +0000"},
         "&quot;&gt;&lt;img src=x onerror=alert(3)&gt;"},
        {"&lt;/svg&gt;&lt;/table&gt;&lt;svg onload=alert(1)&gt;",
         "7",
         "3",
         "3",
         {"&lt;b&gt;01/Mar/2024:11:00:00 +0000"},
         "&lt;/svg&gt;"},
        {"javascript:alert(1)",
         "6",
         "4",
         "4",
         {"01/Mar/2024:12:00:00 +0000"},
         "javascript:alert(4)"},
        // XML 1.0 holds no other C0 control, even as a reference.
        {"ctl&#9;&#10;\x7f\xc2\x9b[2J",
         "5",
         "5",
         "5",
         {"01/Mar/2024:13:00:00 +0000"},
         "&#9;\x7f\xc2\x9b"},
    };
    ReportRequest request;
    // ESC and a byte that is not valid UTF-8 test the title's handling of control and broken
    // input.
    request.title = "<script>alert(5)</script>\x1b\xff";
    const std::string html = MakeReport(VisitorLogText(hostile), request).html;

    ExpectOnlyTheReportsOwnMarkup(html);

    // The apostrophe becomes &#39;, and the tab, newline, DEL and U+009B are written as \x with
    // two hex digits.
    EXPECT_EQ(ListedHosts(html),
              (std::vector<std::string>{"&lt;script&gt;alert(1)&lt;/script&gt;",
                                        "&#39;&gt;&lt;img src=x onerror=alert(1)&gt;",
                                        "&lt;/svg&gt;&lt;/table&gt;&lt;svg onload=alert(1)&gt;",
                                        "javascript:alert(1)", "ctl\\x09\\x0A\\x7F\\x9B[2J"}));
    // ESC is written as \x1B, and the invalid 0xff byte becomes U+FFFD, which is bytes EF BF BD in
    // UTF-8.
    EXPECT_NE(html.find("<h1>&lt;script&gt;alert(5)&lt;/script&gt;\\x1B\xef\xbf\xbd</h1>"),
              std::string::npos);
    // An unreadable date sorts as -Infinity, while its text is still shown escaped.
    EXPECT_NE(html.find("<td data-v=\"-Infinity\">&lt;b&gt;01/Mar/2024:11:00:00 +0000</td>"),
              std::string::npos);
}

TEST(HtmlReport, WhoMadeTheVisitsFollowsTheChartsWhenCounted) {
    const std::string xml = ReadBytes(TALLYVANE_TEST_DATA "/classes_example.xml");
    const std::filesystem::path countries = TALLYVANE_TEST_DATA "/geo/test-country.mmdb";
    const std::vector<std::string> classSections = {"peopleAndRobots", "topBrowsers", "topSystems",
                                                    "topRobots"};
    struct Case {
        const char* name;
        bool classes;
        std::filesystem::path database;
        bool countries;
    };
    const Case cases[] = {
        {"no classes", false, {}, false},
        {"classes without a country database", true, {}, false},
        {"classes with a country database", true, countries, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ClassTally> tally;
        // The tally is only constructed for the cases that count classes.
        if (c.classes)
            tally.emplace("/usr/share/uap-core/regexes.yaml", c.database);
        const std::string html = MakeReport(xml, {}, tally ? &tally->tally : nullptr).html;
        std::vector<std::string> expected = kOverviewSections;
        if (c.classes)
            expected.insert(expected.end() - 1, classSections.begin(), classSections.end());
        if (c.countries)
            expected.insert(expected.end() - 1, "topCountries");
        EXPECT_EQ(SectionIds(html), expected);
        // The charts add no style or script of their own: the policy and its hashes stand.
        EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                            ReportContentSecurityPolicy() + "\">"),
                  std::string::npos);
        EXPECT_EQ(Count(html, "<style"), 1u);
        // No inline style attributes appear, since the policy allows only the hashed style
        // element.
        EXPECT_EQ(Count(html, " style="), 0u);
        ExpectOnlyTheReportsOwnMarkup(html);
    }

    ClassTally tally("/usr/share/uap-core/regexes.yaml", countries);
    const std::string html = MakeReport(xml, {}, &tally.tally).html;
    struct Chart {
        const char* id;
        const char* title;
        std::vector<std::pair<std::string, std::string>> bars;
        std::vector<std::string> axisTitles;
    };
    // The robots.txt fetch is a robot's, the same Firefox's next visit a person's; the empty
    // agents are neither. Countries by people's visits only.
    const Chart charts[] = {
        {"peopleAndRobots",
         "People and robots",
         {{"People", "2"}, {"Robots", "4"}, {"Unidentified", "2"}},
         {"Visits"}},
        {"topBrowsers", "Top browsers", {{"Firefox", "2"}}, {"People&#39;s visits"}},
        {"topSystems", "Top systems", {{"Ubuntu", "2"}}, {"People&#39;s visits"}},
        {"topRobots",
         "Top robots",
         {{"Googlebot", "2"}, {"curl", "1"}, {"Firefox", "1"}},
         {"Robot visits"}},
        {"topCountries",
         "Top countries",
         {{"JP Japan", "1"}, {"DE Germany", "1"}},
         {"People&#39;s visits"}},
    };
    for (const Chart& chart : charts) {
        SCOPED_TRACE(chart.id);
        const std::string section = Section(html, chart.id);
        EXPECT_NE(section.find(std::string("<h2>") + chart.title + "</h2>"), std::string::npos);
        EXPECT_EQ(BarTitles(section), chart.bars);
        EXPECT_EQ(Count(section, "<svg"), 1u);
        EXPECT_EQ(Matches(section, std::regex("class=\"axis-title\"[^>]*>([^<]*)<")),
                  chart.axisTitles);
    }
}

TEST(HtmlReport, AgentFamiliesFromTheAgentStayText) {
    // The data set names a family by what its pattern took from the agent, whatever that is.
    TempDir dir;
    // Both patterns capture whatever follows "Evil" as the family name, so that name comes
    // straight from the log.
    WriteBytes(dir.File("regexes.yaml"), "user_agent_parsers:\n  - regex: 'Evil (.+)'\n"
                                         "os_parsers:\n  - regex: 'Evil (.+)'\n"
                                         "device_parsers: []\n");
    ClassTally tally(dir.File("regexes.yaml").string());
    // A visit's agent is its request here: the robot's asks for /robots.txt first.
    const std::vector<FixtureVisitor> visitors = {
        {"a.example",
         "2",
         "1",
         "1",
         {"01/Mar/2024:09:00:00 +0000"},
         "Evil &lt;script&gt;alert(1)&lt;/script&gt;"},
        {"b.example",
         "1",
         "1",
         "1",
         {"01/Mar/2024:10:00:00 +0000"},
         "/robots.txt?Evil &lt;/svg&gt;&lt;svg onload=alert(2)&gt;"},
    };
    const std::string html = MakeReport(VisitorLogText(visitors), {}, &tally.tally).html;
    ExpectOnlyTheReportsOwnMarkup(html);
    const std::string script = "&lt;script&gt;alert(1)&lt;/script&gt;";
    for (const char* id : {"topBrowsers", "topSystems"}) {
        SCOPED_TRACE(id);
        const std::string section = Section(html, id);
        EXPECT_EQ(BarTitles(section),
                  (std::vector<std::pair<std::string, std::string>>{{script, "1"}}));
        EXPECT_NE(section.find(">" + script + "</text>"), std::string::npos);
    }
    // The agent "/robots.txt?Evil ..." marks a robot, and its captured family still carries the
    // escaped svg markup.
    EXPECT_EQ(BarTitles(Section(html, "topRobots")),
              (std::vector<std::pair<std::string, std::string>>{
                  {"&lt;/svg&gt;&lt;svg onload=alert(2)&gt;", "1"}}));
}
