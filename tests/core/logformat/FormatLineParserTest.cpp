/*
 * Checks that a format string, compiled by CompileLogFormat, drives CFormatLineParser to fill a
 * CLogRecord and a server name from one log line. Each test compiles a format, builds a parser
 * over it and calls Parse once per line. The server name is read from the parser, not the record,
 * and MismatchDetail holds the reason after a refused line. The table test compares every record
 * field, so a field the format does not name must stay empty or zero. The other two tests pass a
 * bias source to Parse and pin the exact mismatch texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "logformat/FormatLineParser.h"
#include "logformat/LogFormat.h"

namespace {

// Every field of a record and the server name beside it.
struct Fields {
    // The braced defaults let a case list only its leading fields; every omitted member comes out
    // empty or zero, which is what the parser must leave for fields its format lacks.
    std::string host{}, user{}, date{}, method{}, request{}, httpVer{};
    std::int32_t status = 0;
    std::int64_t bytes = 0;
    std::string referrer{}, agent{}, server{};
};

struct LineCase {
    const char* name;
    std::string format; // as --log-format takes it
    std::string line;
    Fields expected;
};

// A refused format is reported with its error text, and std::get then throws
// std::bad_variant_access, which gtest reports as a failure of the running test.
CLogFormat Compiled(const std::string& value) {
    auto format = CompileLogFormat(value);
    if (const auto* error = std::get_if<std::string>(&format))
        ADD_FAILURE() << value << ": " << *error;
    return std::get<CLogFormat>(format);
}

// The combined layout spelled out directive by directive in the apache: form; the case using it
// expects a referrer of "-" to be read as empty while an agent of "-" is kept.
const std::string kCombined = R"(apache:%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i")";
const std::string kNginxCombined =
    R"(nginx:$remote_addr - $remote_user [$time_local] "$request" $status $body_bytes_sent "$http_referer" "$http_user_agent")";

// In the final-status case %s reads 302 and %>s reads 200, and the record keeps 200. With %{sec}t,
// 971186136 becomes 10/Oct/2000:13:55:36 +0000; %{begin:msec}t gives the same date from
// 971186136999 because the milliseconds are dropped, and $msec 971186136.123 loses its fraction
// likewise. A time read without a zone is written with +0000.
const std::vector<LineCase> kLines = {
    {"common",
     "common",
     R"(192.0.2.1 - frank [10/Oct/2000:13:55:36 -0700] "GET /a.gif HTTP/1.0" 200 2326)",
     {"192.0.2.1", "frank", "10/Oct/2000:13:55:36 -0700", "GET", "/a.gif", "HTTP/1.0", 200, 2326}},
    {"common with no body",
     "common",
     R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "HEAD / HTTP/1.1" 304 -)",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 -0700", "HEAD", "/", "HTTP/1.1", 304, 0}},
    {"vhost_common",
     "vhost_common",
     R"(www.example.com 192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.1" 200 5)",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 -0700", "GET", "/", "HTTP/1.1", 200, 5, "", "",
      "www.example.com"}},
    {"vhost_combined takes %O for bytes",
     "vhost_combined",
     R"(shop.example:443 2001:db8::7 - - [01/Mar/2024:00:00:01 +0000] "GET /x?y=1 HTTP/2.0" 200 812 "https://a.example/" "curl/8.5.0")",
     {"2001:db8::7", "", "01/Mar/2024:00:00:01 +0000", "GET", "/x?y=1", "HTTP/2.0", 200, 812,
      "https://a.example/", "curl/8.5.0", "shop.example"}},
    {"combined as an Apache string",
     kCombined,
     R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 7 "-" "-")",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 -0700", "GET", "/", "HTTP/1.0", 200, 7, "", "-"}},
    {"Apache with %D and %>s before %b",
     R"(apache:%a %l %u %t "%r" %>s %b %D "%{User-agent}i")",
     R"(198.51.100.9 - - [10/Oct/2000:13:55:36 +0200] "POST /api HTTP/1.1" 201 17 53211 "k6/0.49")",
     {"198.51.100.9", "", "10/Oct/2000:13:55:36 +0200", "POST", "/api", "HTTP/1.1", 201, 17, "",
      "k6/0.49"}},
    {"Apache's final status wins over the first",
     R"(apache:%h %s %>s)",
     "192.0.2.1 302 200",
     {"192.0.2.1", "", "", "", "", "", 200}},
    {"method, path, query and protocol apart",
     R"(apache:%h %t %m %U%q %H %>s)",
     "192.0.2.1 [10/Oct/2000:13:55:36 -0700] GET /s?q=1 HTTP/1.1 200",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 -0700", "GET", "/s?q=1", "HTTP/1.1", 200}},
    {"a path without query",
     R"(apache:%h %m %U%q %H)",
     "192.0.2.1 GET /s HTTP/1.1",
     {"192.0.2.1", "", "", "GET", "/s", "HTTP/1.1"}},
    {"a strftime time with its zone",
     R"(apache:%h [%{%d/%b/%Y:%H:%M:%S %z}t] "%r")",
     R"(192.0.2.1 [05/Feb/2024:07:08:09 +0530] "GET / HTTP/1.1")",
     {"192.0.2.1", "", "05/Feb/2024:07:08:09 +0530", "GET", "/", "HTTP/1.1"}},
    {"a strftime time without a zone is UTC",
     R"(apache:%{%F %T}t %h)",
     "2024-02-05 07:08:09 192.0.2.1",
     {"192.0.2.1", "", "05/Feb/2024:07:08:09 +0000"}},
    {"seconds since 1970",
     R"(apache:%{sec}t %h)",
     "971186136 192.0.2.1",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 +0000"}},
    {"milliseconds since 1970, begin: dropped",
     R"(apache:%{begin:msec}t %h)",
     "971186136999 192.0.2.1",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 +0000"}},
    {"nginx's seconds with milliseconds",
     "nginx:$msec $remote_addr",
     "971186136.123 192.0.2.1",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 +0000"}},
    {"nginx combined",
     kNginxCombined,
     R"(203.0.113.5 - - [10/Oct/2000:13:55:36 -0700] "GET /b HTTP/1.1" 404 0 "-" "Wget/1.21")",
     {"203.0.113.5", "", "10/Oct/2000:13:55:36 -0700", "GET", "/b", "HTTP/1.1", 404, 0, "",
      "Wget/1.21"}},
    {"nginx with request and upstream times",
     R"(nginx:$remote_addr [$time_local] "$request" $status $bytes_sent $request_time "$upstream_response_time" $host)",
     R"(203.0.113.5 [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.1" 200 612 0.120 "0.050, 0.070" www.example.org)",
     {"203.0.113.5", "", "10/Oct/2000:13:55:36 -0700", "GET", "/", "HTTP/1.1", 200, 612, "", "",
      "www.example.org"}},
    {"nginx ISO 8601 time and request pieces",
     R"(nginx:${remote_addr} $time_iso8601 $request_method $uri$is_args$args $server_protocol $status)",
     "203.0.113.5 2000-10-10T13:55:36-07:00 GET /find?q=a HTTP/1.1 200",
     {"203.0.113.5", "", "10/Oct/2000:13:55:36 -0700", "GET", "/find?q=a", "HTTP/1.1", 200}},
    {"nginx's whole URI wins over its path",
     R"(nginx:$remote_addr $uri $request_uri)",
     "203.0.113.5 /find /find?q=a",
     {"203.0.113.5", "", "", "", "/find?q=a"}},
    // Escapes: the record holds what the client sent.
    {"Apache escapes in request and agent",
     kCombined,
     R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET /\"q\" HTTP/1.1" 200 1 "-" "a \"b\" \\ \x1bc")",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 -0700", "GET", "/\"q\"", "HTTP/1.1", 200, 1, "",
      "a \"b\" \\ \x1b"
      "c"}},
    {"nginx escapes in request and agent",
     kNginxCombined,
     R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET /\x22q\x22 HTTP/1.1" 200 1 "-" "a \x22b\x22 \x5C \x1Bc")",
     {"192.0.2.1", "", "10/Oct/2000:13:55:36 -0700", "GET", "/\"q\"", "HTTP/1.1", 200, 1, "",
      "a \"b\" \\ \x1b"
      "c"}},
};

TEST(FormatLineParserTest, ReadsEachFormatIntoTheRecord) {
    for (const LineCase& test : kLines) {
        SCOPED_TRACE(test.name);
        const CLogFormat format = Compiled(test.format);
        CFormatLineParser parser(format);
        CLogRecord r;
        // ASSERT_TRUE returns from the whole test, so a refused line also skips every later case;
        // the streamed detail says where matching stopped.
        ASSERT_TRUE(parser.Parse(test.line, r)) << parser.MismatchDetail();
        const Fields& f = test.expected;
        EXPECT_EQ(r.m_strHost, f.host) << "host";
        EXPECT_EQ(r.m_strUser, f.user) << "user";
        EXPECT_EQ(r.m_strDate, f.date) << "date";
        EXPECT_EQ(r.m_strMethod, f.method) << "method";
        EXPECT_EQ(r.m_strRequest, f.request) << "request";
        EXPECT_EQ(r.m_strHttpVer, f.httpVer) << "protocol";
        EXPECT_EQ(r.m_nStatus, f.status) << "status";
        EXPECT_EQ(r.m_nBytes, f.bytes) << "bytes";
        EXPECT_EQ(r.m_strReferrer, f.referrer) << "referrer";
        EXPECT_EQ(r.m_strAgent, f.agent) << "agent";
        // The vhost formats give the server name; "shop.example:443" is expected as
        // "shop.example", so the port is not kept.
        EXPECT_EQ(parser.ServerName(), f.server) << "server";
    }
}

TEST(FormatLineParserTest, LocalTimeFormsApplyToEveryKindOfDate) {
    // A bias of -60 minutes stands for UTC+1 here, as the expected +0100 shows.
    const LocalBiasSource utcPlusOne = [] { return -60; };
    for (const auto& [format, line] : std::vector<std::pair<std::string, std::string>>{
             {"common", R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1)"},
             {R"(apache:%h %{%d/%b/%Y:%H:%M:%S %z}t)", "192.0.2.1 10/Oct/2000:13:55:36 -0700"},
             {R"(nginx:$remote_addr $time_iso8601)", "192.0.2.1 2000-10-10T13:55:36-07:00"}}) {
        SCOPED_TRACE(format);
        const CLogFormat compiled = Compiled(format);
        CFormatLineParser parser(compiled);
        CLogRecord r;
        ASSERT_TRUE(parser.Parse(line, r, LogTimeForm::LocalStandardTime, utcPlusOne));
        // 13:55:36 at -0700 is 20:55:36 UTC, one hour later in UTC+1 is 21:55:36; the common
        // layout, a strftime %z time and an ISO 8601 "-07:00" time must all give this one string.
        EXPECT_EQ(r.m_strDate, "10/Oct/2000:21:55:36 +0100");
    }
}

struct MismatchCase {
    std::string format, line, detail;
};

TEST(FormatLineParserTest, TellsWhereALineStopsMatching) {
    const std::vector<MismatchCase> cases = {
        {"common", R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] GET / HTTP/1.0 200 1)",
         "expected a quoted request at byte 44"},
        {"common", "192.0.2.1 - -", "expected ' [' at byte 14"},
        {"common", R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" OK 1)",
         "expected a status at byte 61"},
        {"common", R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 lots)",
         "expected a byte count at byte 65"},
        {"common", R"(192.0.2.1 - - [10/Oct/2000:13:55:36 -0700 "GET / HTTP/1.0" 200 1)",
         "expected '] \"' at byte 65"},
        {"common", R"( - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1)",
         "expected a client address at byte 1"},
        {R"(apache:%h [%{%d/%b/%Y:%H:%M:%S %z}t])", "192.0.2.1 [31/Feb/2024:00:00:00 +0000]",
         "expected a time like '%{%d/%b/%Y:%H:%M:%S %z}t' at byte 12"},
    };
    for (const MismatchCase& test : cases) {
        SCOPED_TRACE(test.line);
        const CLogFormat format = Compiled(test.format);
        CFormatLineParser parser(format);
        CLogRecord r;
        // Parse must return false and leave a detail equal to the expected text, so any change in
        // the parser's wording shows up here.
        EXPECT_FALSE(parser.Parse(test.line, r));
        EXPECT_EQ(parser.MismatchDetail(), test.detail);
    }
}

} // namespace
