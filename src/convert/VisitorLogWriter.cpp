#include "convert/VisitorLogWriter.h"

#include "convert/ReadingPosition.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/XmlEscape.h"

namespace {

// Collects the text and hands it to the sink in large pieces.
class BufferedOutput {
public:
    explicit BufferedOutput(IByteSink& sink) : m_sink(sink) { m_text.reserve(kFlushAt * 2); }

    std::string& Text() { return m_text; }

    void FlushIfFull() {
        if (m_text.size() >= kFlushAt)
            Flush();
    }

    void Flush() {
        m_sink.Write(m_text);
        m_text.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    IByteSink& m_sink;
    std::string m_text;
};

void AppendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscapedAttribute(out, value);
    out += '"';
}

void AppendNumberAttribute(std::string& out, std::string_view name, std::int64_t value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

// An element whose only content is text; without text it is an empty-element tag.
void AppendTextElement(std::string& out, std::string_view name, std::string_view text) {
    out += '<';
    out += name;
    if (text.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    AppendEscapedText(out, text);
    out += "</";
    out += name;
    out += '>';
}

void AppendVisit(std::string& out, const CVisitorStore::Visit& visit) {
    out += "<visit";
    AppendAttribute(out, "date", visit.date);
    out += '>';
    AppendTextElement(out, "cmd", visit.method);
    AppendTextElement(out, "request", visit.request);
    AppendTextElement(out, "httpver", visit.httpVer);
    std::string status;
    AppendNumber(status, visit.status);
    AppendTextElement(out, "httpcode", status);
    AppendTextElement(out, "referrer", visit.referrer);
    AppendTextElement(out, "agent", visit.agent);
    out += "</visit>";
}

} // namespace

void WriteVisitorLog(IByteSink& sink, const pugi::xml_node& root, const CVisitorStore& store,
                     std::string_view positionValue) {
    BufferedOutput output(sink);
    std::string& out = output.Text();
    out += "<?xml version=\"1.0\"?><";
    out += root.name();
    for (const pugi::xml_attribute& attribute : root.attributes())
        AppendAttribute(out, attribute.name(), attribute.value());
    if (store.Size() == 0 && positionValue.empty()) {
        out += "/>\n";
        output.Flush();
        return;
    }
    out += '>';
    for (std::size_t n = 0; n < store.Size(); ++n) {
        const CVisitorStore::Visitor& visitor = store[n];
        out += "<visitor";
        AppendAttribute(out, "host", store.HostOf(visitor));
        AppendNumberAttribute(out, "visits", visitor.visits);
        AppendNumberAttribute(out, "pages", visitor.pages);
        AppendNumberAttribute(out, "bytes", visitor.bytes);
        out += "><visits>";
        store.ForEachVisit(visitor, [&](const CVisitorStore::Visit& visit) {
            AppendVisit(out, visit);
            output.FlushIfFull();
        });
        out += "</visits><whois/></visitor>";
    }
    if (!positionValue.empty()) {
        out += "<?";
        out += kPositionTarget;
        out += ' ';
        out += positionValue;
        out += "?>";
    }
    out += "</";
    out += root.name();
    out += ">\n";
    output.Flush();
}
