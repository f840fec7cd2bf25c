/*
 * Matches a line against a compiled format's parts from left to right, keeping a byte position
 * into the line. Literal parts must repeat byte for byte. A field's text is cut where the next
 * literal begins, or where its time pattern ends. Fill then decodes that text into the record, or
 * into the parser's own buffers for the server name and the kept header. The first part that fails
 * sets the mismatch detail and ends the line.
 */
#include "logformat/FormatLineParser.h"

#include <array>

#include "logline/RecordFields.h"
#include "logformat/FieldEscapes.h"
#include "text/ScanText.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// "10/Oct/2000:13:55:36 -0700", as Apache's %t writes it.
void WriteLogDate(const ReadTime& read, std::string& out) {
    const std::int64_t east = read.eastSeconds;
    // This is the zone in whole minutes without its sign, which is written apart. Example:
    // eastSeconds -25200 gives 420 minutes, written "-0700"; 19800 gives 330 minutes, written
    // "+0530".
    const std::int64_t minutes = (east < 0 ? -east : east) / 60;
    out.clear();
    read.time.AppendLogText(out);
    // The zone is always six bytes, a space and a signed four-digit offset; Parse relies on this
    // to split m_date again.
    const std::array<char, 6> zone{' ',
                                   east < 0 ? '-' : '+',
                                   static_cast<char>('0' + minutes / 600 % 10),
                                   static_cast<char>('0' + minutes / 60 % 10),
                                   static_cast<char>('0' + minutes % 60 / 10),
                                   static_cast<char>('0' + minutes % 10)};
    out.append(zone.data(), zone.size());
}

// A name for what a field should hold, for mismatch details.
const char* Expected(FieldTarget target) {
    switch (target) {
    case FieldTarget::Host:
        return "a client address";
    case FieldTarget::LoggedDate:
        return "a date";
    case FieldTarget::Status:
        return "a status";
    case FieldTarget::Bytes:
        return "a byte count";
    default:
        return "a field";
    }
}

} // namespace

bool CFormatLineParser::Mismatch(std::string expected, std::size_t offset) {
    // The offset counts from 0, while the message counts bytes from 1.
    m_mismatch = "expected " + std::move(expected) + " at byte " + std::to_string(offset + 1);
    return false;
}

bool CFormatLineParser::Parse(std::string_view line, CLogRecord& record, LogTimeForm timeForm,
                              const LocalBiasSource& biasSource) {
    // Fields the format lacks are left empty rather than keeping the previous line's values; the
    // server name is cleared for the same reason.
    record.Clear();
    m_server.clear();
    const std::vector<FormatPart>& parts = m_format.Parts();
    std::size_t pos = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const FormatPart& part = parts[i];
        const std::string_view rest = line.substr(pos);
        if (part.isLiteral) {
            const std::string_view literal = part.literal;
            std::size_t same = 0;
            // Counts how many leading bytes of the literal the line repeats, stopping at the
            // line's end.
            while (same < literal.size() && same < rest.size() && rest[same] == literal[same])
                ++same;
            if (same < literal.size()) {
                // When every byte but the last matched, and that last byte is the '"' opening the
                // request field, the line is said to lack a quoted request rather than a quote.
                const bool beforeRequest = same + 1 == literal.size() && literal.back() == '"' &&
                                           i + 1 < parts.size() &&
                                           parts[i + 1].target == FieldTarget::Request;
                return Mismatch(beforeRequest ? "a quoted request"
                                              : "'" + std::string(literal.substr(same)) + "'",
                                pos + same);
            }
            pos += literal.size();
            continue;
        }
        std::size_t length = rest.size();
        // A time's own pattern tells how far it reaches; Read sets length to the bytes it took.
        if (part.target == FieldTarget::PatternDate) {
            const std::optional<ReadTime> time = part.time.Read(rest, length);
            if (!time)
                return Mismatch("a time like '" + part.directive + "'", pos);
            // The time is written back as %t text, so AssignRecordDate gets the same date and zone
            // that a LoggedDate field would give it.
            WriteLogDate(*time, m_date);
            // The last six bytes are the space and zone that WriteLogDate appends; the zone is
            // taken after the space.
            const std::string_view date = std::string_view(m_date).substr(0, m_date.size() - 6);
            AssignRecordDate(record, date, std::string_view(m_date).substr(date.size() + 1),
                             timeForm, biasSource);
        } else if (i + 1 < parts.size()) {
            // A query follows its path at once; it ends where the literal after it begins.
            const bool queryNext = !parts[i + 1].isLiteral;
            // With a query next, the literal that ends both the path and the query is the part
            // after the query.
            const std::size_t after = queryNext ? i + 2 : i + 1;
            std::size_t end = rest.size();
            if (after < parts.size()) {
                // Where the whole literal is missing, its first byte still ends the field, so
                // that the mismatch is told at the byte where the literal goes wrong.
                const std::string_view literal = parts[after].literal;
                end = FindFieldEnd(rest, literal);
                if (end == kNone)
                    end = std::min(FindFieldEnd(rest, literal.substr(0, 1)), rest.size());
            }
            if (queryNext)
                end = std::min(end, rest.find('?'));
            // The last part, with nothing after it, keeps length at the whole rest of the line.
            length = end;
        }
        if (!Fill(part, rest.substr(0, length), record, timeForm, biasSource))
            return Mismatch(Expected(part.target), pos);
        pos += length;
    }
    return true;
}

bool CFormatLineParser::Fill(const FormatPart& field, std::string_view text, CLogRecord& record,
                             LogTimeForm timeForm, const LocalBiasSource& biasSource) {
    const FieldEscaping escaping = m_format.Escaping();
    switch (field.target) {
    case FieldTarget::Host:
        // An empty client address fails the line; the other text fields may be empty.
        if (text.empty())
            return false;
        record.m_strHost = text;
        return true;
    case FieldTarget::User:
        DecodeFieldEscapes(text, escaping, record.m_strUser);
        // "-" stands for no user, so it becomes an empty user.
        if (record.m_strUser == "-")
            record.m_strUser.clear();
        return true;
    case FieldTarget::LoggedDate: {
        std::string_view date, zone;
        // The date token is required; the zone token after it may be missing.
        if (!scan::Token(text, date))
            return false;
        scan::Token(text, zone);
        AssignRecordDate(record, date, zone, timeForm, biasSource);
        return true;
    }
    case FieldTarget::Request:
        DecodeFieldEscapes(text, escaping, m_text);
        // The decoded line is kept in the reused m_text buffer and split by AssignRequestLine.
        AssignRequestLine(record, m_text);
        return true;
    case FieldTarget::Method:
        DecodeFieldEscapes(text, escaping, record.m_strMethod);
        return true;
    case FieldTarget::Url:
    case FieldTarget::UrlPath:
        // This assigns the path. A Query field, which comes after the path in the line, then
        // extends it.
        DecodeFieldEscapes(text, escaping, record.m_strRequest);
        return true;
    case FieldTarget::Query:
        DecodeFieldEscapes(text, escaping, m_text);
        // The query text keeps its own '?', so it is appended as it is.
        record.m_strRequest += m_text;
        return true;
    case FieldTarget::Arguments:
        // Arguments carry no '?' and use "" or "-" for none; for example, "a=1" after "/p" gives
        // "/p?a=1".
        if (!text.empty() && text != "-") {
            DecodeFieldEscapes(text, escaping, m_text);
            record.m_strRequest.append(1, '?').append(m_text);
        }
        return true;
    case FieldTarget::Protocol:
        DecodeFieldEscapes(text, escaping, record.m_strHttpVer);
        return true;
    case FieldTarget::Status: {
        std::int64_t status = 0;
        if (!ReadCountField(text, status))
            return false;
        // The status is read as 64 bits and clamped into the record's int.
        record.m_nStatus = ClampToInt32(status);
        return true;
    }
    case FieldTarget::Bytes:
        return ReadCountField(text, record.m_nBytes);
    case FieldTarget::Referrer:
        DecodeFieldEscapes(text, escaping, record.m_strReferrer);
        if (record.m_strReferrer == "-")
            record.m_strReferrer.clear();
        return true;
    case FieldTarget::Agent:
        DecodeFieldEscapes(text, escaping, record.m_strAgent);
        return true;
    case FieldTarget::Server:
        DecodeFieldEscapes(text, escaping, m_server);
        return true;
    case FieldTarget::HostHeader:
        DecodeFieldEscapes(text, escaping, m_hostHeader);
        return true;
    case FieldTarget::PatternDate:
    // A PatternDate was already filled in Parse; Ignored fields give the record nothing.
    case FieldTarget::Ignored:
        return true;
    }
    return true;
}
