#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "logline/LogLineParser.h"
#include "logline/LogRecord.h"
#include "logtime/LocalTime.h"
#include "text/ScanText.h"

// How every line parser fills a record's fields from the texts it found, so that the same line
// gives the same record whichever format reads it.

inline void AssignDashAsEmpty(std::string& field, std::string_view text) {
    if (text == "-")
        field.clear();
    else
        field.assign(text);
}

inline std::int32_t ClampToInt32(std::int64_t value) {
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// A status or byte count of a format with fields of their own: digits, or "-" for none (0).
// False for anything else, a sign included.
inline bool ReadCountField(std::string_view text, std::int64_t& value) {
    if (text == "-") {
        value = 0;
        return true;
    }
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    return scan::Integer(text, value) && text.empty();
}

// The date token ("10/Oct/2000:13:55:36") and zone ("-0700") in the form timeForm asks for.
inline void AssignRecordDate(CLogRecord& record, std::string_view date, std::string_view zone,
                             LogTimeForm timeForm, const LocalBiasSource& biasSource) {
    switch (timeForm) {
    case LogTimeForm::AsLogged:
        record.m_strDate.reserve(date.size() + 1 + zone.size());
        record.m_strDate.assign(date).append(1, ' ').append(zone);
        break;
    case LogTimeForm::LocalStandardTime:
        record.m_strDate = ToLocalLogTime(date, zone, biasSource);
        break;
    case LogTimeForm::LocalWithDaylightSaving:
        record.m_strDate = ToLocalLogTimeWithDaylightSaving(date, zone);
        break;
    }
}

// "GET /index.html HTTP/1.0" as method, URL and version; a request without all three leaves them
// empty, as nothing sure can be told of it.
inline void AssignRequestLine(CLogRecord& record, std::string_view request) {
    std::string_view method, url, version;
    if (scan::Token(request, method) && scan::Token(request, url) &&
        scan::Token(request, version)) {
        record.m_strMethod = method;
        record.m_strRequest = url;
        record.m_strHttpVer = version;
    }
}
