/*
 * Turns the lines of a W3C extended log into records. Each line goes to TakeDirective first, and a
 * "#Fields:" line makes SetFields map every name to a W3cField and check that date, time and c-ip
 * are among them. Parse then walks the line's space-separated fields in that order, filling the
 * record or stopping through Mismatch. At the end it joins date and time into the Combined Log
 * Format date, which WriteLogDate builds while reusing the day's text. StartLog drops the fields
 * between logs.
 */
#include "logformat/W3cLineParser.h"

#include <algorithm>
#include <array>
#include <utility>

#include "logline/RecordFields.h"
#include "text/ScanText.h"

namespace {

constexpr std::string_view kFieldsDirective = "#Fields:";

// A name missing from this table becomes Ignored, so its field is still counted and read past.
constexpr std::array<std::pair<std::string_view, W3cField>, 14> kFieldNames = {{
    {"date", W3cField::Date},
    {"time", W3cField::Time},
    {"s-sitename", W3cField::SiteName},
    {"cs-host", W3cField::Host},
    {"c-ip", W3cField::ClientIp},
    {"cs-username", W3cField::UserName},
    {"cs-method", W3cField::Method},
    {"cs-uri-stem", W3cField::UriStem},
    {"cs-uri-query", W3cField::UriQuery},
    {"cs-version", W3cField::Version},
    {"cs(User-Agent)", W3cField::UserAgent},
    {"cs(Referer)", W3cField::Referer},
    {"sc-status", W3cField::Status},
    {"sc-bytes", W3cField::Bytes},
}};

W3cField FieldNamed(std::string_view name) {
    for (const auto& [known, field] : kFieldNames)
        if (known == name)
            return field;
    return W3cField::Ignored;
}

// Decimal digits and nothing else.
bool ReadDigits(std::string_view text, int& value) {
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    // Empty text leaves value at 0 but is rejected. The callers pass only two or four digits, so
    // value cannot overflow.
    return !text.empty();
}

// "00:00:01" as hour, minute and second, each in its range (a leap second allowed).
bool IsLogTime(std::string_view time) {
    int hour = 0, minute = 0, second = 0;
    // The positions fit exactly "HH:MM:SS": "12:34:56" gives hour 12 from 0-1, minute 34 from 3-4
    // and second 56 from 6-7.
    return time.size() == 8 && time[2] == ':' && time[5] == ':' &&
           ReadDigits(time.substr(0, 2), hour) && ReadDigits(time.substr(3, 2), minute) &&
           ReadDigits(time.substr(6, 2), second) && hour <= 23 && minute <= 59 && second <= 60;
}

// "2024-03-01" and "00:00:01" as "01/Mar/2024:00:00:01"; false for anything else. The lines of
// a day follow one another, so the day's part of out is kept while date stays lastDate.
bool WriteLogDate(std::string_view date, std::string_view time, std::string& lastDate,
                  std::string& out) {
    if (!IsLogTime(time))
        return false;
    // "01/Mar/2024:", as a date of ten characters has a four-digit year.
    constexpr std::size_t kDayPart = 12;
    // The day part is rebuilt when the date changes or out does not yet hold one, as on the first
    // call. A rejected date leaves out and lastDate unchanged.
    if (date != lastDate || out.size() < kDayPart) {
        int year = 0, month = 0, day = 0;
        if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
            !ReadDigits(date.substr(0, 4), year) || !ReadDigits(date.substr(5, 2), month) ||
            !ReadDigits(date.substr(8, 2), day) || month < 1 || month > 12 || day < 1 || day > 31)
            return false;
        out.clear();
        LogDateTime{year, month, day, 0, 0, 0}.AppendLogText(out);
        lastDate.assign(date);
    }
    // Validated digits read back padded are the digits themselves.
    out.resize(kDayPart);
    // time was checked to be eight characters, so out is always 20: "01/Mar/2024:" plus
    // "00:00:02".
    out.append(time);
    return true;
}

} // namespace

void CW3cLineParser::StartLog() {
    m_fields.clear();
    m_hasFields = false;
    m_fieldsError.clear();
}

bool CW3cLineParser::TakeDirective(std::string_view line) {
    // Any line starting with '#' is taken as a directive. Only the case-sensitive "#Fields:"
    // prefix changes state; "#Version:" and others are just consumed.
    if (!line.starts_with('#'))
        return false;
    if (line.starts_with(kFieldsDirective))
        SetFields(line.substr(kFieldsDirective.size()));
    return true;
}

// The new list replaces the old one. A "#Fields:" line with no names leaves m_fields empty, and
// the date-and-time error follows.
void CW3cLineParser::SetFields(std::string_view names) {
    m_fields.clear();
    m_hasFields = true;
    std::string_view name;
    while (scan::Token(names, name))
        m_fields.push_back(FieldNamed(name));
    const auto has = [this](W3cField field) {
        return std::find(m_fields.begin(), m_fields.end(), field) != m_fields.end();
    };
    // The error is kept rather than returned, so every following line reports it from Parse until
    // the next "#Fields:" line.
    if (!has(W3cField::Date) || !has(W3cField::Time))
        m_fieldsError = "the #Fields: line before it names no date and time";
    else if (!has(W3cField::ClientIp))
        m_fieldsError = "the #Fields: line before it names no c-ip";
    else
        m_fieldsError.clear();
}

// Stores the detail for MismatchDetail and returns false, so Parse can return the call directly.
bool CW3cLineParser::Mismatch(std::string detail) {
    m_mismatch = std::move(detail);
    return false;
}

bool CW3cLineParser::Parse(std::string_view line, CLogRecord& record, LogTimeForm timeForm,
                           const LocalBiasSource& biasSource) {
    // Both are reset before any check, so a rejected line leaves nothing from the line before.
    record.Clear();
    m_server.clear();
    if (!m_hasFields)
        return Mismatch("no #Fields: line before it");
    if (!m_fieldsError.empty())
        return Mismatch(m_fieldsError);
    std::string_view date, time, query, host;
    std::size_t count = 0;
    std::size_t start = 0;
    // The last field ends at line.size(), and start then passes it, which ends the loop. "a b"
    // gives two fields. "a b " gives three, the last empty, and an empty line gives one empty
    // field.
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view text = line.substr(start, end - start);
        start = end + 1;
        // Checked before indexing, so an extra field is reported rather than read past the end of
        // m_fields.
        if (count == m_fields.size())
            return Mismatch("more fields than the " + std::to_string(m_fields.size()) +
                            " of the #Fields: line");
        // count is raised before the messages below use it, so they number fields from 1.
        switch (m_fields[count++]) {
        case W3cField::Date:
            date = text;
            break;
        case W3cField::Time:
            time = text;
            break;
        case W3cField::SiteName:
            AssignDashAsEmpty(m_server, text);
            break;
        case W3cField::Host:
            host = text;
            break;
        case W3cField::ClientIp:
            if (text.empty() || text == "-")
                return Mismatch("expected a client address in field " + std::to_string(count));
            record.m_strHost = text;
            break;
        case W3cField::UserName:
            AssignDashAsEmpty(record.m_strUser, text);
            break;
        case W3cField::Method:
            AssignDashAsEmpty(record.m_strMethod, text);
            break;
        case W3cField::UriStem:
            // The query may come before the stem; it is put after it at the end.
            record.m_strRequest.insert(0, text == "-" ? std::string_view() : text);
            break;
        case W3cField::UriQuery:
            query = text;
            break;
        case W3cField::Version:
            AssignDashAsEmpty(record.m_strHttpVer, text);
            break;
        case W3cField::UserAgent:
            // The agent's own blanks are written as '+', as field separators cannot be in it.
            AssignDashAsEmpty(record.m_strAgent, text);
            std::replace(record.m_strAgent.begin(), record.m_strAgent.end(), '+', ' ');
            break;
        case W3cField::Referer:
            AssignDashAsEmpty(record.m_strReferrer, text);
            break;
        case W3cField::Status: {
            std::int64_t status = 0;
            if (!ReadCountField(text, status))
                return Mismatch("expected a status in field " + std::to_string(count));
            // ReadCountField rejects a sign, so only a status above the 32-bit range is clamped.
            record.m_nStatus = ClampToInt32(status);
            break;
        }
        case W3cField::Bytes:
            if (!ReadCountField(text, record.m_nBytes))
                return Mismatch("expected a byte count in field " + std::to_string(count));
            break;
        case W3cField::Ignored:
            break;
        }
    }
    // Too few fields is reported before the date is checked, since date and time may come last.
    if (count < m_fields.size())
        return Mismatch("expected " + std::to_string(m_fields.size()) + " fields, found " +
                        std::to_string(count));
    if (!WriteLogDate(date, time, m_lastDate, m_date))
        return Mismatch("expected a date and time like '2024-03-01 00:00:01'");
    // An empty or "-" query adds nothing; "a=1" makes "/p" into "/p?a=1".
    if (!query.empty() && query != "-")
        record.m_strRequest.append(1, '?').append(query);
    // cs-host is used only when s-sitename was absent or "-"; a "-" host leaves the name empty.
    if (m_server.empty() && host != "-")
        m_server.assign(host);
    // The W3C extended format writes its times in UTC.
    AssignRecordDate(record, m_date, "+0000", timeForm, biasSource);
    return true;
}
