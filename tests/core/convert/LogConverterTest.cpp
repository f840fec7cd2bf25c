/*
 * Runs CLogConverter end to end. Each Conversion writes log text to a temporary folder, converts
 * it into a visitor log in XML, and reads that back with pugixml. The owner is a RecordingOwner
 * that lists every progress, totals, save and completion call and can ask for a stop or run code
 * before the save. Tests compare the saved tree with golden and plain runs, and check how visits
 * split and how bytes and kilobytes add up. They also check line endings, repair of bytes that are
 * not UTF-8, gzip input and progress counts. Failure paths covered are an unreadable log, a failed
 * save, saving over the log being read, and a stop. Document memory and the line counters are
 * checked as well.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "RecordingOwner.h"
#include "TestFiles.h"
#include "convert/ConvertError.h"
#include "xml/DocumentMemory.h"

namespace {

const std::string kDataDir = TALLYVANE_TEST_DATA;

// The bytes field is written as given, so "-", negative and oversized values reach the parser
// unchanged.
std::string Line(const std::string& host, const std::string& bytes, const std::string& path = "/",
                 const std::string& agent = "A") {
    return host + " - - [10/Oct/2000:13:55:36 -0700] \"GET " + path + " HTTP/1.0\" 200 " + bytes +
           " \"-\" \"" + agent + "\"\n";
}

// Converts log text and reads back the visitor log it saves.
class Conversion {
public:
    explicit Conversion(std::string_view log) {
        WriteBytes(dir.File("access.log"), log);
        owner.savePath = dir.File("visitors.xml").string();
    }
    // Deleting the old output and resetting saved makes Root load this run's file. Without it, a
    // second Run would still show the first document.
    bool Run() {
        std::filesystem::remove(dir.File("visitors.xml"));
        saved.reset();
        return converter.ConvertLogToXml(dir.File("access.log").string());
    }
    // The file is loaded only once per run. With no save path, or if loading fails, the result is
    // an empty node.
    pugi::xml_node Root() {
        if (!saved.first_child() && owner.savePath)
            saved.load_file(owner.savePath->c_str());
        return saved.child("dataroot");
    }
    std::vector<pugi::xml_node> Visitors() {
        std::vector<pugi::xml_node> visitors;
        for (pugi::xml_node v : Root().children("visitor"))
            visitors.push_back(v);
        return visitors;
    }

    TempDir dir;
    RecordingOwner owner;
    CLogConverter converter{owner, [] { return -60; }};
    pugi::xml_document saved;
};

// Element names, attributes (in order) and texts must agree; "(any)" in the expected file
// stands for a value that changes from run to run.
void ExpectSameTree(pugi::xml_node expected, pugi::xml_node actual, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_STREQ(expected.name(), actual.name());
    // Attributes are compared pairwise in order. The loop stops at the shorter list, and the check
    // below catches any count mismatch.
    auto ea = expected.attributes_begin();
    auto aa = actual.attributes_begin();
    for (; ea != expected.attributes_end() && aa != actual.attributes_end(); ++ea, ++aa) {
        EXPECT_STREQ(ea->name(), aa->name());
        if (std::string_view(ea->value()) != "(any)") {
            EXPECT_STREQ(ea->value(), aa->value()) << "attribute " << ea->name();
        }
    }
    EXPECT_TRUE(ea == expected.attributes_end() && aa == actual.attributes_end())
        << "attribute count differs";
    EXPECT_STREQ(expected.child_value(), actual.child_value());
    auto ec = expected.begin();
    auto ac = actual.begin();
    int index = 0;
    for (; ec != expected.end() && ac != actual.end(); ++ec, ++ac, ++index) {
        // Only element pairs recurse. Text under an element was already compared through
        // child_value, and index counts every child, not just elements.
        if (ec->type() == pugi::node_element || ac->type() == pugi::node_element) {
            ExpectSameTree(*ec, *ac, where + "/" + ec->name() + "[" + std::to_string(index) + "]");
        }
    }
    EXPECT_TRUE(ec == expected.end() && ac == actual.end()) << "child count differs";
}

} // namespace

TEST(LogConverter, WorkedExampleMatchesGoldenFile) {
    Conversion c(ReadBytes(kDataDir + "/worked_example.log"));
    ASSERT_TRUE(c.Run());
    pugi::xml_document golden;
    ASSERT_TRUE(golden.load_file((kDataDir + "/worked_example.xml").c_str()));
    ExpectSameTree(golden.document_element(), c.Root(), "dataroot");
    // created must look like dd/dd/yyyy hh:mm:ss. The golden file marks its value "(any)".
    EXPECT_TRUE(std::regex_match(c.Root().attribute("created").value(),
                                 std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")));
}

TEST(LogConverter, TotalsThenTheSaveThenCompletionThenTheBarEndsFull) {
    Conversion c(ReadBytes(kDataDir + "/worked_example.log"));
    ASSERT_TRUE(c.Run());
    const auto& calls = c.owner.calls;
    ASSERT_GE(calls.size(), 5u);
    // The bar first spans the log's size in bytes and starts at 0. At the end it is reset to range
    // 100 and filled to 100, after the totals, the save path question and completion.
    EXPECT_EQ(calls.front(),
              "range " + std::to_string(std::filesystem::file_size(c.dir.File("access.log"))));
    EXPECT_EQ(calls[1], "pos 0");
    const std::vector<std::string> tail(calls.end() - 5, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"totals 3 5 8", "output path", "complete",
                                              "range 100", "pos 100"}));
    ASSERT_TRUE(c.owner.outcome);
    EXPECT_EQ(c.owner.outcome->path, c.dir.File("visitors.xml").string());
    EXPECT_FALSE(c.owner.outcome->error);
}

TEST(LogConverter, EmptyOrSkippedOnlyLogGivesBareDataroot) {
    // The second log has only empty lines, a line with no date and a lone "-". So nothing is
    // accepted and the root keeps just its six attributes, in this order.
    for (const std::string log : {"", "\n\nno date here\n-\n"}) {
        SCOPED_TRACE(log);
        Conversion c(log);
        ASSERT_TRUE(c.Run());
        const pugi::xml_node root = c.Root();
        ASSERT_TRUE(root);
        EXPECT_FALSE(root.first_child());
        std::vector<std::string> names;
        for (pugi::xml_attribute a : root.attributes())
            names.emplace_back(a.name());
        EXPECT_EQ(names, (std::vector<std::string>{"vendor", "url", "created", "totalvisitors",
                                                   "totalpages", "totalKB"}));
        EXPECT_STREQ(root.attribute("totalvisitors").value(), "0");
        EXPECT_STREQ(root.attribute("totalKB").value(), "0");
        EXPECT_NE(std::find(c.owner.calls.begin(), c.owner.calls.end(), "totals 0 0 0"),
                  c.owner.calls.end());
    }
}

TEST(LogConverter, VisitsSplitOnlyWhenTheHostChanges) {
    struct Case {
        const char* name;
        std::string log;
        std::vector<std::string> expected; // host visits pages bytes #visit-elements
        const char* totals;
    };
    // Totals are visits, pages and kilobytes. In "A A B A", A has 2 visits, 3 pages and 30 bytes.
    // That gives 3 visits and 4 pages, and 0 KB since 40 bytes make no kilobyte.
    const Case cases[] = {
        {"A A B A",
         Line("A", "10") + Line("A", "10") + Line("B", "10") + Line("A", "10"),
         {"A 2 3 30 2", "B 1 1 10 1"},
         "3 4 0"},
        {"A rejected A", Line("A", "1") + "junk\n" + Line("A", "1"), {"A 1 2 2 1"}, "1 2 0"},
        {"hosts differing in case",
         Line("a.example", "1") + Line("A.example", "1"),
         {"a.example 1 1 1 1", "A.example 1 1 1 1"},
         "2 2 0"},
        {"hosts the visitor log writes alike are one visitor",
         Line("\xe9", "1") + Line("\xc3\xa9", "1"),
         {"\xc3\xa9 1 2 2 1"},
         "1 2 0"},
        {"bytes dash counts as 0", Line("A", "-"), {"A 1 1 0 1"}, "1 1 0"},
        {"1023 bytes make no kilobyte", Line("A", "1023"), {"A 1 1 1023 1"}, "1 1 0"},
        {"negative bytes give positive kilobytes", Line("A", "-2048"), {"A 1 1 -2048 1"}, "1 1 2"},
        {"sums stop at the 64-bit limit",
         Line("A", "9223372036854775807") + Line("A", "99999999999999999999999"),
         {"A 1 2 9223372036854775807 1"},
         "1 2 18014398509481982"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Conversion c(test.log);
        ASSERT_TRUE(c.Run());
        std::vector<std::string> actual;
        for (pugi::xml_node v : c.Visitors()) {
            const auto visits = v.child("visits").children("visit");
            // Each row gives host, visits, pages, bytes and the number of visit elements.
            actual.push_back(std::string(v.attribute("host").value()) + " " +
                             v.attribute("visits").value() + " " + v.attribute("pages").value() +
                             " " + v.attribute("bytes").value() + " " +
                             std::to_string(std::distance(visits.begin(), visits.end())));
        }
        EXPECT_EQ(actual, test.expected);
        const pugi::xml_node root = c.Root();
        EXPECT_EQ(std::string(root.attribute("totalvisitors").value()) + " " +
                      root.attribute("totalpages").value() + " " +
                      root.attribute("totalKB").value(),
                  test.totals);
    }
}

TEST(LogConverter, SecondVisitRecordsTheFirstLineOfThatVisit) {
    // A's second visit begins at /two, so its request is /two, not the later /three.
    Conversion c(Line("A", "1", "/one") + Line("B", "1") + Line("A", "1", "/two") +
                 Line("A", "1", "/three"));
    ASSERT_TRUE(c.Run());
    const auto visits = c.Visitors().at(0).child("visits");
    std::vector<std::string> requests;
    for (pugi::xml_node visit : visits.children("visit"))
        requests.emplace_back(visit.child_value("request"));
    EXPECT_EQ(requests, (std::vector<std::string>{"/one", "/two"}));
}

TEST(LogConverter, LineEndingsGiveTheSameDocument) {
    const std::string lf = Line("A", "1") + Line("B", "2") + Line("C", "3");
    std::string crlf, cr;
    for (const char ch : lf) {
        // The same lines with CRLF, with lone CR, and with no newline after the last line must all
        // give hosts A, B, C.
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        cr += ch == '\n' ? '\r' : ch;
    }
    std::string noFinalTerminator = lf.substr(0, lf.size() - 1);
    std::vector<std::string> hosts[4];
    const std::string logs[] = {lf, crlf, cr, noFinalTerminator};
    for (int i = 0; i < 4; ++i) {
        Conversion c(logs[i]);
        ASSERT_TRUE(c.Run());
        for (pugi::xml_node v : c.Visitors())
            hosts[i].emplace_back(v.attribute("host").value());
    }
    const std::vector<std::string> expected = {"A", "B", "C"};
    for (const auto& h : hosts)
        EXPECT_EQ(h, expected); // a lone CR must not glue a character onto the line before
}

TEST(LogConverter, LongTokensAreKeptWhole) {
    // Tokens thousands of bytes long must reach the document uncut.
    const std::string path = "/" + std::string(5000, 'p');
    const std::string host(3000, 'h');
    Conversion c(Line(host, "1", path));
    ASSERT_TRUE(c.Run());
    const pugi::xml_node visitor = c.Visitors().at(0);
    EXPECT_EQ(visitor.attribute("host").value(), host);
    EXPECT_EQ(visitor.child("visits").child("visit").child_value("request"), path);
}

TEST(LogConverter, HostileBytesStillGiveWellFormedUtf8) {
    std::string agent;
    // Quote, LF and CR are left out because they would end the quoted agent or the line itself.
    for (int b = 1; b < 256; ++b)
        if (b != '"' && b != '\n' && b != '\r')
            agent += static_cast<char>(b);
    Conversion c(Line("h\x01st\xff", "1", "/\x80\xfe<&>", agent) +
                 Line("B", "1", "/", "ok \xe2\x82\xac"));
    // The output name is changed after construction. Run and Root read owner.savePath, so they
    // follow the new name.
    c.owner.savePath = c.dir.File("out.xml").string();
    ASSERT_TRUE(c.Run());
    pugi::xml_document reloaded;
    const auto result = reloaded.load_file(c.owner.savePath->c_str());
    ASSERT_TRUE(result) << result.description();
    const pugi::xml_node first = reloaded.child("dataroot").child("visitor");
    // Not UTF-8, so read as Windows-1252; the control byte becomes \x01.
    EXPECT_STREQ(first.attribute("host").value(), "h\\x01st\xc3\xbf");
    EXPECT_STREQ(first.child("visits").child("visit").child_value("request"),
                 "/\xe2\x82\xac\xc3\xbe<&>");
    // Text that is valid UTF-8 is kept as it is.
    EXPECT_STREQ(first.next_sibling("visitor").child("visits").child("visit").child_value("agent"),
                 "ok \xe2\x82\xac");
    // xmllint checks the file only where it is installed. Without it, the pugixml reload above is
    // the only well-formedness check.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        const std::string check = "xmllint --noout '" + *c.owner.savePath + "'";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

TEST(LogConverter, LocalTimeOptionIsReadForEveryLine) {
    Conversion c(Line("A", "1") + Line("B", "1"));
    c.owner.localTime = true;
    ASSERT_TRUE(c.Run());
    // 13:55:36 -0700 is 20:55:36 UTC, and the expected date is that instant written at +0100.
    EXPECT_STREQ(c.Visitors().at(0).child("visits").child("visit").attribute("date").value(),
                 "10/Oct/2000:21:55:36 +0100");
}

TEST(LogConverter, GzipLogGivesTheSameDocumentAsPlain) {
    const std::string log = ReadBytes(kDataDir + "/worked_example.log");
    Conversion plain(log);
    Conversion zipped(Gzip(log));
    ASSERT_TRUE(plain.Run());
    ASSERT_TRUE(zipped.Run());
    ExpectSameTree(plain.Root(), zipped.Root(), "dataroot");
    // The bar spans the size of the compressed file on disk, not the decompressed text.
    EXPECT_EQ(zipped.owner.calls.front(),
              "range " + std::to_string(std::filesystem::file_size(zipped.dir.File("access.log"))));
}

// 20000 lines must give more than 500 and at most 1003 position calls.
TEST(LogConverter, ProgressReachesTheOwnerAboutAThousandTimes) {
    std::string log;
    for (int i = 0; i < 20000; ++i)
        log += Line("h" + std::to_string(i % 7), "1");
    Conversion c(log);
    ASSERT_TRUE(c.Run());
    const auto positions =
        std::count_if(c.owner.calls.begin(), c.owner.calls.end(),
                      [](const std::string& s) { return s.rfind("pos ", 0) == 0; });
    EXPECT_GT(positions, 500);
    EXPECT_LE(positions, 1003);
}

TEST(LogConverter, UnreadableLogThrowsAndBuildsNothing) {
    Conversion c("");
    const std::string missing = c.dir.File("missing.log").string();
    try {
        // A missing file must throw CConvertError carrying the system error text. No owner call
        // and no document content may be left behind.
        c.converter.ConvertLogToXml(missing);
        FAIL() << "no error";
    } catch (const CConvertError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot open access log '" + missing + "': No such file or directory");
    }
    EXPECT_TRUE(c.owner.calls.empty());
    EXPECT_FALSE(c.converter.m_xmlConvert.Document()->first_child());
}

TEST(LogConverter, StopRequestEndsWithoutCompletion) {
    Conversion c(Line("A", "1") + Line("B", "1") + Line("C", "1"));
    // The stop is asked for at the first check, so Run returns false and completion never happens.
    c.owner.stopAfterChecks = 1;
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(std::count(c.owner.calls.begin(), c.owner.calls.end(), "complete"), 0);
}

TEST(LogConverter, SecondConversionKeepsNothingOfTheFirst) {
    Conversion c(Line("A", "1"));
    ASSERT_TRUE(c.Run());
    // The log is rewritten before the second run. Only B must remain, and totalpages must be 1,
    // not a sum over both runs.
    WriteBytes(c.dir.File("access.log"), Line("B", "1"));
    ASSERT_TRUE(c.Run());
    ASSERT_EQ(c.Visitors().size(), 1u);
    EXPECT_STREQ(c.Visitors()[0].attribute("host").value(), "B");
    EXPECT_STREQ(c.Root().attribute("totalpages").value(), "1");
}

TEST(LogConverter, FailedSaveLeavesTheEarlierFileAndNoTemporary) {
    std::string log;
    for (int i = 0; i < 200; ++i)
        log += Line("h" + std::to_string(i), "1");
    Conversion c(log);
    const auto out = c.dir.File("out.xml");
    WriteBytes(out, "earlier content");
    c.owner.savePath = out.string();

    // A file-size limit makes the write fail even for root.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 4096 bytes is less than the document for 200 distinct hosts needs, so the save must fail
    // partway.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    c.Run();
    ::setrlimit(RLIMIT_FSIZE, &saved);

    ASSERT_TRUE(c.owner.outcome);
    EXPECT_EQ(c.owner.outcome->error,
              std::optional<std::string>("cannot write visitor log '" + out.string() +
                                         "': File too large"));
    EXPECT_EQ(ReadBytes(out), "earlier content");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(c.dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Only the log and the untouched earlier output remain, so no temporary file is left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"access.log", "out.xml"}));
}

TEST(LogConverter, NeverSavesOverTheLogBeingRead) {
    // By its own name, or by the new name log rotation gives it while it is read.
    for (const char* name : {"access.log", "access.log.1"}) {
        SCOPED_TRACE(name);
        const std::string log = Line("A", "1");
        Conversion c(log);
        const auto target = c.dir.File(name);
        // Just before the save, the log is renamed to the target name. For "access.log.1", the
        // save path now names the log itself.
        c.owner.beforeSave = [&] { std::filesystem::rename(c.dir.File("access.log"), target); };
        c.owner.savePath = target.string();
        ASSERT_TRUE(c.Run());
        ASSERT_TRUE(c.owner.outcome);
        EXPECT_EQ(c.owner.outcome->error,
                  std::optional<std::string>("cannot write visitor log '" + target.string() +
                                             "': it is the access log being converted"));
        // The target must still hold the log's own bytes.
        EXPECT_EQ(ReadBytes(target), log);
    }
}

TEST(LogConverter, AnOwnerWithoutAPathLeavesTheDocumentUnsaved) {
    Conversion c(Line("A", "1"));
    // With no save path there is no outcome. The calls end with the path question and the full
    // bar.
    c.owner.savePath = std::nullopt;
    ASSERT_TRUE(c.Run());
    EXPECT_FALSE(c.owner.outcome) << "no completion step without a save";
    const std::vector<std::string> tail(c.owner.calls.end() - 3, c.owner.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"output path", "range 100", "pos 100"}));
}

TEST(LogConverter, ReleasingTheDocumentGivesItsMemoryBack) {
    std::string log;
    for (int i = 0; i < 2000; ++i)
        log += Line("h" + std::to_string(i), "1");
    Conversion c(log);
    // Releasing first makes the baseline exclude any document left over from construction.
    c.converter.ReleaseDocument();
    const std::size_t atRest = document_memory::BytesInUse();
    ASSERT_TRUE(c.Run());
    // 2000 distinct visitors must use more than 100000 bytes of document memory, and releasing
    // must return exactly to the baseline.
    EXPECT_GT(document_memory::BytesInUse(), atRest + 100000);
    c.converter.ReleaseDocument();
    EXPECT_EQ(document_memory::BytesInUse(), atRest);
    EXPECT_FALSE(c.converter.m_xmlConvert.Document()->first_child());
}

TEST(LogConverter, CountsTheLinesReadAndAccepted) {
    struct Case {
        std::string log;
        std::int64_t read, accepted;
    };
    // Empty lines count as read but not as accepted. The third log is a junk line, one good line
    // and an empty line: 3 read, 1 accepted.
    const Case cases[] = {
        {"", 0, 0},
        {"\n\n", 2, 0},
        {"not a log line\n" + Line("A", "1") + "\n", 3, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.log);
        Conversion c(test.log);
        ASSERT_TRUE(c.Run());
        EXPECT_EQ(c.converter.LinesRead(), test.read);
        EXPECT_EQ(c.converter.AcceptedLines(), test.accepted);
    }
}
