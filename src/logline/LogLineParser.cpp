#include "logline/LogLineParser.h"

#include <array>
#include <optional>

#include "logline/RecordFields.h"
#include "text/ScanText.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Text between an opening and a closing quote. A segment without its opening quote is empty;
// one without its closing quote runs to the end of the rest.
std::string_view Segment(std::string_view rest, std::size_t open, std::size_t close) {
    if (open == kNone)
        return {};
    const std::size_t end = close == kNone ? rest.size() : close;
    return rest.substr(open + 1, end - open - 1);
}

struct LineHead {
    std::string_view host, identity, user, date, zone;
    std::string_view rest; // after the ']', blanks skipped
};

// Reads "%s %s %s [%s %s]" up to the first ']'; the date token is required, the zone is not.
// Returns why the line is no access-log line, or nothing when the head is there. A line without
// ']' is read to its end, so that its reason names the first part it lacks.
std::optional<SkipReason> ReadHead(std::string_view line, LineHead& out) {
    if (line.empty())
        return SkipReason::EmptyLine;
    const std::size_t bracket = line.find(']');
    std::string_view head = line.substr(0, bracket);
    if (!scan::Token(head, out.host))
        return SkipReason::NoHost;
    if (!scan::Token(head, out.identity) || !scan::Token(head, out.user))
        return SkipReason::NoIdentityOrUser;
    scan::SkipSpace(head);
    if (bracket == kNone || !scan::Literal(head, '[') || !scan::Token(head, out.date))
        return SkipReason::NoBracketedDate;
    scan::Token(head, out.zone);
    out.rest = line.substr(bracket + 1);
    scan::SkipSpace(out.rest);
    return std::nullopt;
}

} // namespace

std::optional<SkipReason> SkipReasonOf(std::string_view line) {
    LineHead head;
    return ReadHead(line, head);
}

bool ParseLogLine(std::string_view line, CLogRecord& record, LogTimeForm timeForm,
                  const LocalBiasSource& biasSource) {
    LineHead head;
    if (ReadHead(line, head))
        return false;
    const std::string_view rest = head.rest;
    const std::string_view date = head.date, zone = head.zone;

    // Quotes are found one after the other; once one is missing, so are all after it.
    std::array<std::size_t, 6> quote;
    std::size_t from = 0;
    for (std::size_t& q : quote) {
        q = from == kNone ? kNone : rest.find('"', from);
        from = q == kNone ? kNone : q + 1;
    }

    record.m_strHost = head.host;
    AssignDashAsEmpty(record.m_strUser, head.user);
    AssignRecordDate(record, date, zone, timeForm, biasSource);

    if (quote[1] != kNone)
        AssignRequestLine(record, Segment(rest, quote[0], quote[1]));

    std::string_view numbers = Segment(rest, quote[1], quote[2]);
    std::int64_t status = 0;
    if (scan::Integer(numbers, status)) {
        record.m_nStatus = ClampToInt32(status);
        std::int64_t bytes = 0;
        if (scan::Integer(numbers, bytes))
            record.m_nBytes = bytes;
    }

    AssignDashAsEmpty(record.m_strReferrer, Segment(rest, quote[2], quote[3]));
    record.m_strAgent = Segment(rest, quote[4], quote[5]);
    return true;
}
