// Writes a synthetic access log for the benchmark. The output depends only on the line count:
// the generator carries its own random source so every machine times the same bytes.

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Line count used by main when LINES is not given.
constexpr std::int64_t kDefaultLines = 1'000'000;
// Average lines per host when hosts repeat. Generate makes lineCount / 20 hosts, so 1,000,000
// lines come from 50,000 hosts, and a log under 20 lines still gets one host.
constexpr std::int64_t kLinesPerHost = 20;

// splitmix64: tiny, fast and fully specified, unlike the standard distributions.
class Random {
public:
    // The seed fixes the whole stream. Every helper draws from one generator in a fixed order, so
    // adding, removing or reordering any draw changes every value after it and thus the rest of
    // the log.
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    // Each call adds a fixed step to the state and mixes the sum with shifts and multiplications.
    // All of this wraps modulo 2^64, as unsigned arithmetic does.
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n; the modulo bias is irrelevant for test data.
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    // True with a chance of p percent. For example, Percent(80) is true for rolls 0 to 79 out of 0
    // to 99, and any p of 100 or more is always true.
    bool Percent(unsigned p) { return Below(100) < p; }

    // A uniform choice among the array's N entries, using one draw per call.
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items) {
        return items[Below(N)];
    }

private:
    std::uint64_t m_state;
};

// Pairs a value with its relative weight for PickWeighted. The weights need not sum to 100, and an
// item of weight zero is never picked.
template <typename T> struct Weighted {
    unsigned weight;
    T value;
};

// Rolls once in [0, total) and walks the items in array order, subtracting each weight until the
// roll falls inside one. With kStatuses (total 1000), a roll of 870 passes 200 (weight 820),
// leaving 50, and lands on 304 (weight 80). Reordering the items keeps the odds but changes which
// value a given roll picks.
template <typename T, std::size_t N>
const T& PickWeighted(Random& rng, const std::array<Weighted<T>, N>& items) {
    unsigned total = 0;
    for (const auto& item : items)
        total += item.weight;
    auto roll = static_cast<unsigned>(rng.Below(total));
    for (const auto& item : items) {
        if (roll < item.weight)
            return item.value;
        roll -= item.weight;
    }
    // Reached only if the loop runs out, which a roll below the total rules out; it keeps every
    // path returning a value.
    return items.back().value;
}

// A few agents carry escaped quotes or brackets, which a parser has to get past intact.
constexpr std::array<Weighted<std::string_view>, 16> kAgents{{
    {30, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Safari/537.36"},
    {12, "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/17.2 Safari/605.1.15"},
    {14, "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
         "like Gecko) Version/17.2 Mobile/15E148 Safari/604.1"},
    {10, "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0"},
    {8, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.0.0 Safari/537.36 Edg/120.0.2210.91"},
    {9, "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.6099.144 Mobile Safari/537.36"},
    {5, "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)"},
    {3, "Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)"},
    {2, "curl/8.4.0"},
    {1, "Wget/1.21.3"},
    {2, "Mozilla/4.08 [en] (Win98; I ;Nav)"},
    {1, "Mozilla/4.7 [de] (X11; U; Linux 2.4.2 i686)"},
    {1, "Mozilla/5.0 (compatible; \\\"FeedFetcher\\\" 2.1; +https://feeds.example.net/about)"},
    {1, "Mozilla/5.0 (X11; Linux x86_64) \\\"Custom [beta]\\\" Browser/0.9"},
    {1, "python-requests/2.31.0"},
    {1, "-"},
}};

// The weights add up to 1000, so each reads as a share per thousand lines: 82% of lines get 200.
constexpr std::array<Weighted<unsigned>, 7> kStatuses{
    {{820, 200}, {80, 304}, {50, 404}, {25, 301}, {15, 302}, {7, 500}, {3, 403}}};

// About 4% of hosts log one of these as their user; all other hosts log "-".
constexpr std::array<std::string_view, 12> kUsers{"alice", "bob",   "carol",   "dave",
                                                  "erin",  "frank", "grace",   "heidi",
                                                  "ivan",  "judy",  "mallory", "oscar"};

constexpr std::array<std::string_view, 12> kWords{"lantern", "harbor",  "copper",  "meadow",
                                                  "signal",  "orchard", "granite", "willow",
                                                  "compass", "ember",   "summit",  "quarry"};

constexpr std::array<std::string_view, 6> kAssets{"/css/site.css",           "/js/app.js",
                                                  "/js/vendor.min.js",       "/images/logo.png",
                                                  "/images/hero-banner.jpg", "/favicon.ico"};

constexpr std::array<std::string_view, 5> kSearchEngines{
    "https://www.google.com/search?q=", "https://www.bing.com/search?q=",
    "https://duckduckgo.com/?q=", "https://search.yahoo.com/search?p=",
    "https://www.ecosia.org/search?q="};

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Inside a run, the referrer is this site followed by the same host's previous path.
constexpr std::string_view kSite = "https://www.orvella.example";
// MakePath starts its cart requests with this path, and Generate logs exactly the paths that start
// with it as POST.
constexpr std::string_view kCartPath = "/cgi-bin/cart.cgi";

// to_chars writes no terminator, so only the characters up to result.ptr are appended. 24 bytes
// hold any 64-bit value in base 10 (20 digits) or base 16 (16 digits), the two bases used here,
// and hex comes out in lower case.
void AppendNumber(std::string& out, std::uint64_t value, int base = 10) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    out.append(buffer, result.ptr);
}

// Zero-pads to two digits, so 7 gives "07". The value must be below 100, as days, hours, minutes
// and seconds are.
void AppendTwoDigits(std::string& out, unsigned value) {
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// The host's index is encoded in its address, so no two of the first 16 million hosts share one.
std::string MakeHost(std::uint64_t index, Random& rng) {
    std::string host;
    if (rng.Percent(80)) {
        // The multiplier is odd, so multiplying modulo 2^24 maps distinct indexes below 2^24 to
        // distinct values, whatever random first octet is drawn. For example, index 0 gives
        // 0x5A5A5A, written as 90.90.90.
        const std::uint64_t low = (index * 0x9E3779B1ULL + 0x5A5A5AULL) & 0xFFFFFF;
        // The first octet is 11 to 222 inclusive.
        AppendNumber(host, 11 + rng.Below(212)); // no 0.x, 10.x or multicast address
        for (int shift : {16, 8, 0}) {
            host.push_back('.');
            AppendNumber(host, (low >> shift) & 0xFF);
        }
    } else {
        constexpr std::array<std::string_view, 4> kPrefixes{"2001:db8", "2a01:4f8", "2606:4700",
                                                            "2a00:1450"};
        host = rng.Pick(kPrefixes);
        host.push_back(':');
        // The two middle groups are random, written in lower-case hex without leading zeros.
        AppendNumber(host, rng.Below(0x10000), 16);
        host.push_back(':');
        AppendNumber(host, rng.Below(0x10000), 16);
        host += "::";
        // The last two groups hold the index's low 32 bits, so index 70000 (0x11170) ends in
        // "::1:1170".
        AppendNumber(host, (index >> 16) & 0xFFFF, 16);
        host.push_back(':');
        AppendNumber(host, index & 0xFFFF, 16);
    }
    return host;
}

// One visitor's fixed fields, drawn once and repeated on every line of that host. user and agent
// view constant tables or the literal "-", never text owned by the Host.
struct Host {
    std::string address;
    std::string_view user;
    std::string_view agent;
};

std::vector<Host> MakeHosts(std::uint64_t count, Random& rng) {
    std::vector<Host> hosts;
    hosts.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        // For each host the draws come in this order: the address, then the agent, then the user
        // chance. Host i's values therefore depend on every draw made for the hosts before it.
        Host host{MakeHost(i, rng), "-", PickWeighted(rng, kAgents)};
        if (rng.Percent(4))
            host.user = rng.Pick(kUsers);
        hosts.push_back(std::move(host));
    }
    return hosts;
}

// "dd/Mon/yyyy:HH:MM:SS +0000" for seconds since 1970 in UTC.
std::string FormatDate(std::int64_t seconds) {
    using namespace std::chrono;
    // floor rounds toward the earlier day, so the seconds within the day stay between 0 and 86399
    // even for times before 1970.
    const auto day = floor<days>(sys_seconds{std::chrono::seconds{seconds}});
    const year_month_day date{day};
    // inDay counts seconds since that day's midnight; for example, 3725 is written below as
    // 01:02:05.
    const auto inDay = static_cast<unsigned>(
        seconds - duration_cast<std::chrono::seconds>(day.time_since_epoch()).count());
    std::string out;
    AppendTwoDigits(out, static_cast<unsigned>(date.day()));
    out.push_back('/');
    out += kMonths[static_cast<unsigned>(date.month()) - 1];
    out.push_back('/');
    AppendNumber(out, static_cast<unsigned>(static_cast<int>(date.year())));
    out.push_back(':');
    AppendTwoDigits(out, inDay / 3600);
    out.push_back(':');
    AppendTwoDigits(out, inDay / 60 % 60);
    out.push_back(':');
    AppendTwoDigits(out, inDay % 60);
    out += " +0000";
    return out;
}

std::string MakePath(Random& rng) {
    std::string path;
    // One roll of 0 to 99 picks the kind of path: 10% the home page, 25% product pages (15% of
    // them with a query), 15% blog posts, 10% searches, 4% cart requests and the remaining 36%
    // static assets.
    const auto kind = rng.Below(100);
    if (kind < 10) {
        path = "/";
    } else if (kind < 35) {
        path = "/products/";
        path += rng.Pick(kWords);
        path += "-";
        AppendNumber(path, 1000 + rng.Below(9000));
        path += ".html";
        if (rng.Percent(15)) {
            path += "?color=";
            path += rng.Pick(kWords);
            path += "&size=";
            AppendNumber(path, 1 + rng.Below(12));
        }
    } else if (kind < 50) {
        path = "/blog/2024/";
        path += rng.Pick(kWords);
        path += "-and-";
        path += rng.Pick(kWords);
        path += "/";
    } else if (kind < 60) {
        path = "/search?q=";
        path += rng.Pick(kWords);
        path += "+";
        path += rng.Pick(kWords);
        path += "&page=";
        AppendNumber(path, 1 + rng.Below(5));
    } else if (kind < 64) {
        path = kCartPath;
        path += "?action=add&item=";
        AppendNumber(path, rng.Below(100000));
    } else {
        path = rng.Pick(kAssets);
        if (rng.Percent(20)) {
            path += "?v=";
            AppendNumber(path, rng.Below(1u << 20), 16);
        }
    }
    return path;
}

void AppendReferrer(std::string& line, Random& rng, bool firstOfRun,
                    const std::string& previousPath) {
    // Inside a run, 70% of lines name the host's previous page on the site. Of the remaining lines
    // and of every first line of a run, 45% carry "-" and the rest a search-engine query. The 70%
    // roll is drawn only when firstOfRun is false.
    if (!firstOfRun && rng.Percent(70)) {
        line += kSite;
        line += previousPath;
    } else if (rng.Percent(45)) {
        line += "-";
    } else {
        line += rng.Pick(kSearchEngines);
        line += rng.Pick(kWords);
        line += "+";
        line += rng.Pick(kWords);
    }
}

void AppendStatusAndBytes(std::string& line, Random& rng, std::string_view method) {
    // The body size depends on the status: a 200 gets 200 to 120199 bytes, and any other status
    // gets 150 to 949.
    const unsigned status = PickWeighted(rng, kStatuses);
    AppendNumber(line, status);
    line.push_back(' ');
    // A 304 or a HEAD sends no body; some servers log a "-" for other empty bodies too.
    if (status == 304 || method == "HEAD" || rng.Percent(2))
        line.push_back('-');
    else
        AppendNumber(line, status == 200 ? 200 + rng.Below(120000) : 150 + rng.Below(800));
}

class Output {
public:
    // Opens in binary mode so the "\n" line ends are written unchanged. A failed open throws at
    // once, so a constructed Output holds an open file until Close.
    explicit Output(const char* path) : m_path(path), m_file(std::fopen(path, "wb")) {
        if (!m_file)
            Fail("cannot create");
    }

    void Write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), m_file.get()) != text.size())
            Fail("cannot write");
    }

    // release hands the FILE to fclose and leaves m_file empty, so the Closer does not close it
    // again. fclose also flushes, so a failing final write is reported here rather than lost in a
    // destructor.
    void Close() {
        if (std::fclose(m_file.release()) != 0)
            Fail("cannot write");
    }

private:
    // Closes the file when an Output is destroyed without Close, as when Generate throws; the
    // result of fclose is ignored there.
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // Reads errno as the failed C call left it, giving a message such as "cannot create out.log:
    // No such file or directory".
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " " + m_path + ": " + std::strerror(errno));
    }

    const char* m_path;
    std::unique_ptr<std::FILE, Closer> m_file;
};

// With everyLineNewHost, line n comes from host n: the most visitors a log of that length can
// have, the hardest case for the converter's memory.
void Generate(const char* path, std::int64_t lineCount, bool everyLineNewHost) {
    // A fixed seed, so the log depends only on the line count and the host mode.
    Random rng(0x7A11A7A2E2024ULL);
    // lineCount is at least 1 here, so hostCount is never zero and Below(hostCount) always has a
    // range.
    const auto hostCount = static_cast<std::uint64_t>(
        everyLineNewHost ? lineCount : std::max<std::int64_t>(1, lineCount / kLinesPerHost));
    const std::vector<Host> hosts = MakeHosts(hostCount, rng);
    // The busy hosts are the first 1% of host indexes, at least one. With 50,000 hosts, 500 of
    // them take about 15% of the runs between them.
    const std::uint64_t busyHosts = std::max<std::uint64_t>(1, hostCount / 100);

    Output out(path);
    // Lines gather in a buffer of about a megabyte; one write per buffer keeps this quick.
    constexpr std::size_t kFlushAt = (1 << 20) - 4096;
    std::string buffer;
    buffer.reserve(1 << 20);

    std::int64_t now = 1709251200; // 01/Mar/2024:00:00:00 UTC
    std::int64_t dateFor = -1;
    std::string date;
    // Starts one past the last index, so the first pick can never match it and is never moved.
    std::uint64_t hostIndex = hostCount; // none yet
    std::int64_t runLeft = 0;
    bool firstOfRun = false;
    std::string previousPath;

    for (std::int64_t n = 0; n < lineCount; ++n) {
        if (everyLineNewHost) {
            hostIndex = static_cast<std::uint64_t>(n);
            runLeft = 1;
            firstOfRun = true;
        } else if (runLeft == 0) {
            // A small set of busy hosts (crawlers, offices behind one address) makes a share of
            // the runs; the rest spread over everybody, so hosts come back later.
            std::uint64_t next = rng.Percent(15) ? rng.Below(busyHosts) : rng.Below(hostCount);
            // Moves off the host whose run just ended, so a new run never silently extends the
            // previous one. The modulo keeps the index in range, and with a single host there is
            // nowhere to move.
            if (next == hostIndex && hostCount > 1)
                next = (next + 1) % hostCount;
            hostIndex = next;
            // Runs last 1 to 10 lines. firstOfRun marks the one line of a run that cannot get an
            // in-site referrer.
            runLeft = 1 + static_cast<std::int64_t>(rng.Below(10));
            firstOfRun = true;
        }
        const Host& host = hosts[hostIndex];

        // The clock advances 0, 1 or 2 seconds per line, so several lines can share a timestamp.
        // FormatDate runs only when the second changes.
        now += static_cast<std::int64_t>(rng.Below(3));
        if (now != dateFor) {
            date = FormatDate(now);
            dateFor = now;
        }

        const std::string path = MakePath(rng);
        // Cart paths are always POST. Of the other requests 3% are HEAD, which
        // AppendStatusAndBytes logs without a body size.
        const std::string_view method = path.starts_with(kCartPath) ? "POST"
                                        : rng.Percent(3)            ? "HEAD"
                                                                    : "GET";

        // Builds one line in the Apache combined format: host, identity "-", user, [date],
        // "request", status, bytes, "referrer" and "agent".
        buffer += host.address;
        buffer += " - ";
        buffer += host.user;
        buffer += " [";
        buffer += date;
        buffer += "] \"";
        buffer += method;
        buffer.push_back(' ');
        buffer += path;
        // 90% of requests say HTTP/1.1 and the rest HTTP/1.0.
        buffer += rng.Percent(90) ? " HTTP/1.1\" " : " HTTP/1.0\" ";
        AppendStatusAndBytes(buffer, rng, method);
        buffer += " \"";
        AppendReferrer(buffer, rng, firstOfRun, previousPath);
        buffer += "\" \"";
        buffer += host.agent;
        buffer += "\"\n";

        // Kept for the next line's referrer, which uses it only if that line continues this run.
        previousPath = path;
        firstOfRun = false;
        --runLeft;
        // Flushes once the buffer passes kFlushAt. The 4096 bytes left below the reserved megabyte
        // leave room for the last line appended, so the buffer normally keeps its first
        // allocation.
        if (buffer.size() >= kFlushAt) {
            out.Write(buffer);
            buffer.clear();
        }
    }
    // Writes what the last flush left, possibly nothing, before Close reports any error from the
    // final flush.
    out.Write(buffer);
    out.Close();
}

} // namespace

int main(int argc, char** argv) {
    // The flag is accepted only as the third argument, after LINES.
    const bool everyLineNewHost = argc == 4 && std::string_view(argv[3]) == "--every-line-new-host";
    if (argc < 2 || argc > 4 || (argc == 4 && !everyLineNewHost)) {
        std::fprintf(stderr,
                     "usage: tallyvane-bench-generate OUTPUT_LOG [LINES [--every-line-new-host]]\n"
                     "Writes LINES (default %lld) access-log lines to OUTPUT_LOG; with\n"
                     "--every-line-new-host each line comes from a host of its own.\n",
                     static_cast<long long>(kDefaultLines));
        return 2;
    }
    std::int64_t lines = kDefaultLines;
    if (argc >= 3) {
        const std::string_view text = argv[2];
        const auto result = std::from_chars(text.data(), text.data() + text.size(), lines);
        // Rejects text from_chars cannot read, counts too large for 64 bits, trailing characters
        // as in "10k", a leading space or '+', and zero or negative counts.
        if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || lines < 1) {
            std::fprintf(stderr,
                         "tallyvane-bench-generate: LINES must be a positive whole "
                         "number, not \"%s\"\n",
                         argv[2]);
            return 2;
        }
    }
    // Failures to create or write the file, and a failed allocation for a very large host count,
    // arrive as std::exception. They exit with 1, while bad arguments exit with 2.
    try {
        Generate(argv[1], lines, everyLineNewHost);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tallyvane-bench-generate: %s\n", e.what());
        return 1;
    }
    return 0;
}
