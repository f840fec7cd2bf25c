#include "xml/OwnVisitorLogScan.h"

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "files/FileDescriptor.h"

namespace {

// A position in the text that only moves forward; every step says whether the form allowed it.
class CScanner {
public:
    explicit CScanner(std::string_view text) : m_rest(text) {}

    bool Skip(std::string_view expected) {
        if (!m_rest.starts_with(expected))
            return false;
        m_rest.remove_prefix(expected.size());
        return true;
    }
    bool At(std::string_view expected) const { return m_rest.starts_with(expected); }
    std::string_view Rest() const { return m_rest; }

    // Text up to stop, its escapes decoded into out.
    bool Text(char stop, std::string& out) {
        out.clear();
        while (true) {
            const std::size_t special = FindSpecial(stop);
            if (special == std::string_view::npos)
                return false;
            out.append(m_rest.substr(0, special));
            m_rest.remove_prefix(special);
            if (m_rest.front() != '&')
                return m_rest.front() == stop;
            if (!Escape(out))
                return false;
        }
    }

    // name="value", the value's escapes decoded.
    bool Attribute(std::string_view name, std::string& value) {
        return Skip(" ") && Skip(name) && Skip("=\"") && Text('"', value) && Skip("\"");
    }
    bool NumberAttribute(std::string_view name, std::int64_t& value) {
        return Attribute(name, m_number) && Number(m_number, value);
    }
    // <name/> or <name>text</name>.
    bool TextElement(std::string_view name, std::string& text) {
        if (!Skip("<") || !Skip(name))
            return false;
        if (Skip("/>")) {
            text.clear();
            return true;
        }
        return Skip(">") && Text('<', text) && Skip("</") && Skip(name) && Skip(">");
    }
    // Up to and past the next occurrence of end.
    bool SkipPast(std::string_view end) {
        const std::size_t at = m_rest.find(end);
        if (at == std::string_view::npos)
            return false;
        m_rest.remove_prefix(at + end.size());
        return true;
    }

    // Only the form the writer gives a count: digits without a sign or a leading zero, so that
    // the number written again is the text read, byte for byte.
    static bool Number(std::string_view text, std::int64_t& value) {
        if (text.empty() || text.front() == '-' || (text.front() == '0' && text.size() > 1))
            return false;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }

private:
    // Where the text up to stop ends or an escape begins; in an attribute a '<' too, which ends
    // the form. Each character is searched for apart, by memchr: std::find_first_of would call
    // memchr once for every byte of the text.
    std::size_t FindSpecial(char stop) const {
        std::size_t end = Find(stop, m_rest.size());
        end = Find('&', end);
        return stop == '"' ? Find('<', end) : end;
    }
    // The first c before limit, else limit; npos for a limit at the end of the text.
    std::size_t Find(char c, std::size_t limit) const {
        const void* at = std::memchr(m_rest.data(), c, std::min(limit, m_rest.size()));
        if (at)
            return static_cast<std::size_t>(static_cast<const char*>(at) - m_rest.data());
        return limit >= m_rest.size() ? std::string_view::npos : limit;
    }

    // The escapes the writer makes: the four named ones and controls as decimal references.
    bool Escape(std::string& out) {
        for (const auto& [name, c] :
             {std::pair{std::string_view("&amp;"), '&'}, std::pair{std::string_view("&lt;"), '<'},
              std::pair{std::string_view("&gt;"), '>'}, std::pair{std::string_view("&quot;"), '"'}})
            if (Skip(name)) {
                out += c;
                return true;
            }
        if (!Skip("&#"))
            return false;
        const std::size_t end = m_rest.find(';');
        std::int64_t code = 0;
        if (end == std::string_view::npos || end > 2 || !Number(m_rest.substr(0, end), code) ||
            code >= 32)
            return false;
        out += static_cast<char>(code);
        m_rest.remove_prefix(end + 1);
        return true;
    }

    std::string_view m_rest;
    std::string m_number;
};

bool ScanVisit(CScanner& scanner, ScannedVisit& visit, std::string& status) {
    std::int64_t code = 0;
    if (!scanner.Attribute("date", visit.date) || !scanner.Skip(">") ||
        !scanner.TextElement("cmd", visit.method) ||
        !scanner.TextElement("request", visit.request) ||
        !scanner.TextElement("httpver", visit.httpVersion) ||
        !scanner.TextElement("httpcode", status) || !CScanner::Number(status, code) ||
        code > INT32_MAX || !scanner.TextElement("referrer", visit.referrer) ||
        !scanner.TextElement("agent", visit.agent) || !scanner.Skip("</visit>"))
        return false;
    visit.status = static_cast<std::int32_t>(code);
    return true;
}

bool ScanVisitor(CScanner& scanner, ScannedVisitorLog& log, std::string& host, ScannedVisit& visit,
                 std::string& status) {
    std::int64_t visits = 0, pages = 0, bytes = 0;
    if (!scanner.Attribute("host", host) || !scanner.NumberAttribute("visits", visits) ||
        !scanner.NumberAttribute("pages", pages) || !scanner.NumberAttribute("bytes", bytes) ||
        !scanner.Skip("><visits>"))
        return false;
    const std::size_t n = log.onVisitor(host, visits, pages, bytes);
    while (scanner.At("<visit ")) {
        scanner.Skip("<visit");
        if (!ScanVisit(scanner, visit, status))
            return false;
        log.onVisit(n, visit);
    }
    return scanner.Skip("</visits><whois/></visitor>");
}

constexpr std::string_view kVisitorTag = "<visitor";
constexpr std::string_view kVisitorEnd = "</visitor>";

// The file's text read piece by piece: a window that holds what the scan looks at, so that a
// visitor log of any size takes the memory of its largest visitor.
class CTextWindow {
public:
    explicit CTextWindow(const ChunkReader& read) : m_read(read) {}

    // The text not yet consumed, with at least count bytes unless the file ends first.
    std::string_view AtLeast(std::size_t count) {
        while (View().size() < count && ReadMore()) {
        }
        return View();
    }
    // The text not yet consumed, up to and with the next needle, or all the rest.
    std::string_view UpTo(std::string_view needle) {
        std::size_t searched = 0;
        while (true) {
            const std::size_t at = View().find(needle, searched);
            if (at != std::string_view::npos)
                return View();
            searched = View().size() >= needle.size() ? View().size() - needle.size() + 1 : 0;
            if (!ReadMore())
                return View();
        }
    }
    std::string_view Rest() {
        while (ReadMore()) {
        }
        return View();
    }
    void Consume(std::size_t count) { m_begin += count; }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    std::string_view View() const { return std::string_view(m_buffer).substr(m_begin); }
    // False at the end of the file.
    bool ReadMore() {
        if (m_eof)
            return false;
        if (m_begin >= m_buffer.size() / 2) {
            m_buffer.erase(0, m_begin);
            m_begin = 0;
        }
        const std::size_t old = m_buffer.size();
        m_buffer.resize(old + kChunk);
        const std::size_t got = m_read(m_buffer.data() + old, kChunk);
        m_buffer.resize(old + got);
        m_eof = got == 0;
        return !m_eof;
    }

    const ChunkReader& m_read;
    std::string m_buffer;
    std::size_t m_begin = 0;
    bool m_eof = false;
};

} // namespace

bool ScanOwnVisitorLog(const ChunkReader& read, ScannedVisitorLog& log) {
    CTextWindow window(read);
    // The declaration and the root's start tag, a few hundred bytes.
    std::string_view text = window.AtLeast(std::size_t{1} << 16);
    CScanner header(text);
    std::string value;
    if (!header.Skip("<?xml version=\"1.0\"?><dataroot") || !header.Attribute("vendor", value) ||
        !header.Attribute("url", value) || !header.Attribute("created", value) ||
        !header.NumberAttribute("totalvisitors", log.totalVisits) ||
        !header.NumberAttribute("totalpages", log.totalPages) ||
        !header.NumberAttribute("totalKB", log.totalKB))
        return false;
    if (header.Skip("/>"))
        return true;
    if (!header.Skip(">"))
        return false;
    window.Consume(text.size() - header.Rest().size());
    std::string host, status;
    ScannedVisit visit;
    while (window.AtLeast(kVisitorTag.size()).starts_with(kVisitorTag)) {
        text = window.UpTo(kVisitorEnd);
        CScanner visitor(text);
        visitor.Skip(kVisitorTag);
        if (!ScanVisitor(visitor, log, host, visit, status))
            return false;
        window.Consume(text.size() - visitor.Rest().size());
    }
    // The reading position, read apart.
    CScanner tail(window.Rest());
    if (tail.Skip("<?tallyvane-position ") && !tail.SkipPast("?>"))
        return false;
    if (!tail.Skip("</dataroot>"))
        return false;
    // Only the line end the writer puts after the root; anything else is for the general reader
    // to judge.
    tail.Skip("\n");
    return tail.Rest().empty();
}

bool ScanOwnVisitorLogFile(const std::string& path, ScannedVisitorLog& log) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const CFileDescriptor file(fd);
    bool failed = false;
    const ChunkReader read = [&](char* out, std::size_t size) -> std::size_t {
        const ssize_t got = ReadSome(file.Get(), out, size);
        failed = failed || got < 0;
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    };
    return ScanOwnVisitorLog(read, log) && !failed;
}
