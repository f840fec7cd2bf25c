// The visitor log is written straight from the conversion's records; its bytes must be those
// the cursor saves for the same document built element by element.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "BuildConfig.h"
#include "RecordingOwner.h"
#include "TestFiles.h"
#include "logline/LogLineParser.h"
#include "convert/LogLineReader.h"
#include "xml/XmlText.h"

namespace {

const std::string kDataDir = TALLYVANE_TEST_DATA;
// A fixed bias source, passed both to the converter and to the reference build, so that local-time
// cases give the same dates on any machine.
const LocalBiasSource kBias = [] { return -60; };

// Builds one access-log line with status 200 and 100 bytes; the fields go in unescaped, so a field
// holding a quote or a newline would break the line's shape, which is why the generators below
// keep those out.
std::string Line(std::string_view host, std::string_view request, std::string_view referrer,
                 std::string_view agent, std::string_view method = "GET",
                 std::string_view date = "10/Oct/2000:13:55:36 -0700") {
    return std::string(host) + " - - [" + std::string(date) + "] \"" + std::string(method) + " " +
           std::string(request) + " HTTP/1.0\" 200 100 \"" + std::string(referrer) + "\" \"" +
           std::string(agent) + "\"\n";
}

// Reads the attribute as text and parses it in base 10, so an empty or missing value counts as 0;
// for example pages="3" plus 1 is written back as 4, and a sum past the int64 range stops at its
// limit.
void AddToAttribute(CXmlCursor& cursor, const char* name, std::int64_t amount) {
    const std::string text = cursor.GetAttribute(name);
    cursor.SetAttribute(name, SaturatingAdd(std::strtoll(text.c_str(), nullptr, 10), amount));
}

// Expects the cursor to be inside a visits element; the child elements come in this fixed order
// because the saved bytes are compared one for one.
void AppendVisit(CXmlCursor& cursor, const CLogRecord& record) {
    cursor.AppendElement("visit");
    cursor.SetAttribute("date", record.m_strDate);
    cursor.StepInto();
    cursor.AppendElement("cmd", record.m_strMethod);
    cursor.AppendElement("request", record.m_strRequest);
    cursor.AppendElement("httpver", record.m_strHttpVer);
    cursor.AppendElement("httpcode", record.GetStatusText());
    cursor.AppendElement("referrer", record.m_strReferrer);
    cursor.AppendElement("agent", record.m_strAgent);
    // Back to the visits element as the current one, under the visitor.
    cursor.StepOut();
    cursor.StepOut();
}

// The visitor log of the access log at path, built through a cursor step by step the plain way
// (a walk over the visitors for every line, counts kept in the attributes) and saved by it.
std::string CursorBuiltVisitorLog(const std::string& path, const std::string& created,
                                  bool localTime, const TempDir& dir) {
    CXmlCursor cursor;
    // The declaration ends in CR LF, and those two bytes are part of the reference.
    cursor.InitDocument("<?xml version=\"1.0\"?>\r\n");
    cursor.AppendElement("dataroot");
    cursor.SetAttribute("vendor", kVisitorLogVendor);
    cursor.SetAttribute("url", std::string_view(TALLYVANE_VISITOR_LOG_URL));
    cursor.SetAttribute("created", created);
    // The three totals are set here, empty, so that they stand after created; they are filled in
    // once every line has been read.
    for (const char* total : {"totalvisitors", "totalpages", "totalKB"})
        cursor.SetAttribute(total, std::string_view());

    // visits counts runs of lines from one host, pages counts every parsed line, and kilobytes
    // adds each line's byte count divided by 1024 without sign, so 1500 bytes add 1 and 1023 bytes
    // add 0.
    std::int64_t visits = 0, pages = 0, kilobytes = 0;
    std::string previousHost;
    bool anyLine = false;
    CLogLineReader reader(path);
    std::string_view line;
    while (reader.ReadLine(line)) {
        CLogRecord record;
        const LogTimeForm form = localTime ? LogTimeForm::LocalStandardTime : LogTimeForm::AsLogged;
        // A line the parser rejects counts nowhere, not even in the totals.
        if (!ParseLogLine(line, record, form, kBias))
            continue;
        std::string storage;
        // Hosts are compared in their XML-safe form, so two raw hosts that come out alike are one
        // visitor; the text is copied out because storage ends with this iteration.
        const std::string host(ToXmlSafeText(record.m_strHost, storage));
        pages = SaturatingAdd(pages, 1);
        const std::int64_t kb = record.m_nBytes / 1024;
        kilobytes = SaturatingAdd(kilobytes, kb < 0 ? -kb : kb);

        // Each line starts again from the top and walks the visitors in turn; the walk stops with
        // the cursor on the visitor whose host matches, if there is one.
        cursor.Rewind();
        cursor.FindElement("dataroot");
        cursor.StepInto();
        bool found = false;
        while (!found && cursor.FindElement())
            found = cursor.GetAttribute("host") == host;
        // The same host as the line before continues its current visit, so only that visitor's
        // pages and bytes grow; anyLine keeps a first line whose safe host is empty from being
        // taken as a repeat.
        if (anyLine && host == previousHost) {
            AddToAttribute(cursor, "pages", 1);
            AddToAttribute(cursor, "bytes", record.m_nBytes);
            continue;
        }
        anyLine = true;
        previousHost = host;
        visits = SaturatingAdd(visits, 1);
        // A known host after another one opens a new visit under its existing visitor element.
        if (found) {
            AddToAttribute(cursor, "visits", 1);
            AddToAttribute(cursor, "pages", 1);
            AddToAttribute(cursor, "bytes", record.m_nBytes);
            cursor.StepInto();
            cursor.FindElement("visits");
            cursor.StepInto();
            AppendVisit(cursor, record);
            continue;
        }
        // A new visitor gets its attributes in this order, then its visits, then an empty whois
        // element; the final StepOut brings the cursor back to the level of the visitors.
        cursor.AppendElement("visitor");
        cursor.SetAttribute("host", host);
        cursor.SetAttribute("visits", std::int64_t{1});
        cursor.SetAttribute("pages", std::int64_t{1});
        cursor.SetAttribute("bytes", record.GetBytesText());
        cursor.StepInto();
        cursor.AppendElement("visits");
        cursor.StepInto();
        AppendVisit(cursor, record);
        cursor.AppendElement("whois");
        cursor.StepOut();
    }
    // The totals are written once the loop has finished, on the dataroot found again from the top.
    cursor.Rewind();
    cursor.FindElement("dataroot");
    cursor.SetAttribute("totalvisitors", visits);
    cursor.SetAttribute("totalpages", pages);
    cursor.SetAttribute("totalKB", kilobytes);
    // The cursor's own save gives the reference bytes.
    const auto saved = dir.File("cursor-built.xml");
    cursor.SaveFile(saved.string());
    return ReadBytes(saved);
}

// Lines of many hosts that come back, with fields drawn from small sets and from all bytes.
std::string GeneratedLog(int lines) {
    // A fixed seed makes the generated log the same on every run; next uses the high bits of the
    // state and returns a value below its argument.
    std::uint64_t state = 12345;
    const auto next = [&](std::uint64_t below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % below;
    };
    const auto noise = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            // Bytes run from 1 to 255; a quote, line break, space or ']' would split or end a
            // field, so each of these becomes '&'.
            char c = static_cast<char>(1 + next(255));
            text += (c == '"' || c == '\n' || c == '\r' || c == ' ' || c == ']') ? '&' : c;
        }
        return text;
    };
    const std::string agents[] = {"Mozilla/5.0 (X11)", "curl/8.4.0", "-", "say \"hi\" <&>", ""};
    std::string log;
    for (int i = 0; i < lines; ++i) {
        // One host in ten is random bytes; the rest come from 300 addresses, so most hosts come
        // back in later lines.
        const std::string host = next(10) == 0 ? noise(6) : "10.0." + std::to_string(next(300));
        const std::string request = next(4) == 0 ? noise(12) : "/p/" + std::to_string(next(50));
        const std::string referrer = next(3) == 0 ? "-" : "http://r.example/" + std::to_string(next(20));
        log += Line(host, request, referrer, next(8) == 0 ? noise(20) : agents[next(5)]);
        // About one line in fifty is followed by a line the parser rejects.
        if (next(50) == 0)
            log += "not a log line\n";
    }
    return log;
}

} // namespace

TEST(VisitorLogBytes, WrittenRecordsEqualTheCursorsSave) {
    // Every byte but NUL, quote, LF and CR, which would end a field or the line.
    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        if (b != '"' && b != '\n' && b != '\r')
            everyByte += static_cast<char>(b);
    struct Case {
        const char* name;
        std::string log;
        bool localTime = false;
    };
    const Case cases[] = {
        {"worked example", ReadBytes(kDataDir + "/worked_example.log")},
        {"worked example in local time", ReadBytes(kDataDir + "/worked_example.log"), true},
        {"empty log", ""},
        {"rejected lines only", "\n\nno date here\n"},
        {"every byte in every text",
         Line("h\x01st\xff", everyByte, everyByte, everyByte) +
             Line("B", "/\t<&>'", "\xe2\x82\xac", "ok \xef\xbf\xbe", "P\x7fST") +
             "\xe9 x y [d\x01\xfe&\"z] \"\" \"\" \"\"\n"},
        {"empty method, request and protocol", "A - - [d z] \"\" 404 - \"-\" \"\"\n"},
        {"hosts written alike are one visitor", Line("\xe9", "/", "-", "a") + Line("\xc3\xa9", "/", "-", "a")},
        {"texts longer than a storage block",
         Line("A", "/" + std::string(5 << 20, 'r'), "-", std::string(5 << 20, 'a')) +
             Line("B", "/", "-", "a") + Line("A", "/again", "-", "a")},
        {"generated log", GeneratedLog(3000)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir dir;
        WriteBytes(dir.File("access.log"), test.log);
        RecordingOwner owner;
        owner.localTime = test.localTime;
        owner.savePath = dir.File("written.xml").string();
        CLogConverter converter(owner, kBias);
        // Conversion must succeed even when the log is empty or holds only rejected lines.
        ASSERT_TRUE(converter.ConvertLogToXml(dir.File("access.log").string()));
        const std::string written = ReadBytes(*owner.savePath);

        std::smatch created;
        // The created stamp is taken from the written file so that the reference carries the same
        // value.
        ASSERT_TRUE(std::regex_search(written, created, std::regex("created=\"([^\"]*)\"")));
        const std::string expected =
            CursorBuiltVisitorLog(dir.File("access.log").string(), created[1], test.localTime, dir);
        // at is the first differing index, or the shorter length when one text is a prefix of the
        // other, so the substr calls below never start past either end.
        const auto at = static_cast<std::size_t>(
            std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
            written.begin());
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected)
            << "first difference at byte " << at << ": written '" << written.substr(at, 60)
            << "', the cursor's '" << expected.substr(at, 60) << "'";
    }
}
