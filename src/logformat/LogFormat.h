#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "logformat/StrftimeReader.h"

// What a field of a format string gives the record. Where two fields give the same thing, the
// format compiler keeps the better one and turns the other into Ignored.
enum class FieldTarget {
    Host,
    User,
    LoggedDate,  // "10/Oct/2000:13:55:36 -0700", as %t writes it between its brackets
    PatternDate, // read by the field's StrftimeReader
    Request,     // "GET /index.html HTTP/1.0"
    Method,
    Url,       // path and query
    UrlPath,   // %U: followed by the query, if the format has it
    Query,     // %q: "?a=1" or nothing
    Arguments, // $args: "a=1" without its '?', or "-"
    Protocol,
    Status,
    Bytes,
    Referrer,
    Agent,
    Server,
    HostHeader, // the request header --host-from names, kept beside the record
    Ignored,
};

// How the server wrote what a field holds of the client's bytes.
enum class FieldEscaping { Apache, Nginx };

// One piece of a compiled format: literal text the line must repeat, or a field.
struct FormatPart {
    bool isLiteral = false;
    std::string literal;
    FieldTarget target = FieldTarget::Ignored;
    std::string directive; // as the format wrote it, for mismatch details
    std::string header;    // of a request header field: its HeaderKey, "" otherwise
    StrftimeReader time;   // for PatternDate
};

// A log format, compiled once per conversion. The default one is the Combined Log Format that
// ParseLogLine reads; the W3C extended format takes its fields from the log itself; any other
// is a list of parts for CFormatLineParser.
class CLogFormat {
public:
    CLogFormat() = default;
    CLogFormat(std::vector<FormatPart> parts, FieldEscaping escaping)
        : m_parts(std::move(parts)), m_escaping(escaping), m_isCombined(false) {}
    static CLogFormat W3cExtended() {
        CLogFormat format({}, FieldEscaping::Apache);
        format.m_isW3c = true;
        return format;
    }

    bool IsCombined() const { return m_isCombined; }
    bool IsW3c() const { return m_isW3c; }
    const std::vector<FormatPart>& Parts() const { return m_parts; }
    FieldEscaping Escaping() const { return m_escaping; }
    bool HasField(FieldTarget target) const;
    // Whether lines may carry their site's name: a field for it, or a W3C log, whose "#Fields:"
    // line may name s-sitename or cs-host.
    bool NamesSites() const { return m_isW3c || HasField(FieldTarget::Server); }
    // Keeps the text of the request header field whose HeaderKey is key, which the format reads
    // and ignores otherwise; false when the format has no such field.
    bool KeepHeader(std::string_view key);
    // The header KeepHeader keeps, "" when none.
    const std::string& KeptHeader() const { return m_keptHeader; }
    // The --log-format value it was compiled from; "combined" for the default format.
    const std::string& Source() const { return m_source; }
    void SetSource(std::string_view source) { m_source = source; }

private:
    std::vector<FormatPart> m_parts;
    FieldEscaping m_escaping = FieldEscaping::Apache;
    bool m_isCombined = true;
    std::string m_source = "combined";
    std::string m_keptHeader;
    bool m_isW3c = false;
};

// The format a --log-format value names: "combined", "common", "vhost_common",
// "vhost_combined", "w3c", "apache:FORMAT" or "nginx:FORMAT". The usage error otherwise, in words
// that name what is wrong ("unknown directive '%Z' at position 12"). clientAddressOptional: the
// host comes from a header, so the format need not name a client address.
std::variant<CLogFormat, std::string> CompileLogFormat(std::string_view value,
                                                       bool clientAddressOptional = false);

// A request header's name as formats write it, made one spelling: "X-Forwarded-For",
// "x_forwarded_for" and "http_x_forwarded_for"'s name all give "x-forwarded-for".
std::string HeaderKey(std::string_view name);
