#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logline/LogLineParser.h"
#include "logline/LogRecord.h"

// The fields of a W3C extended log that make a record; the others are read past.
enum class W3cField : unsigned char {
    Date,
    Time,
    SiteName,
    Host,
    ClientIp,
    UserName,
    Method,
    UriStem,
    UriQuery,
    Version,
    UserAgent,
    Referer,
    Status,
    Bytes,
    Ignored,
};

// Reads the W3C extended log format that Windows servers write: fields separated by single
// spaces, "-" for none, named by the last "#Fields:" directive line before them. A log starts
// without fields, and a server writes a new "#Fields:" line when it restarts, so the fields are
// state of the log being read.
class CW3cLineParser {
public:
    // A new log: its lines have no fields until its own "#Fields:" line.
    void StartLog();

    // True for a directive line ("#Version: 1.0"), which is no log line; a "#Fields:" line sets
    // the fields of the lines after it.
    bool TakeDirective(std::string_view line);

    // The record of the line (cleared before), true when the line has the current fields; false
    // with MismatchDetail() telling why not.
    bool Parse(std::string_view line, CLogRecord& record,
               LogTimeForm timeForm = LogTimeForm::AsLogged,
               const LocalBiasSource& biasSource = GetLocalBias);

    // s-sitename, or cs-host without it, of the last line parsed; "" when the log has neither.
    std::string_view ServerName() const { return m_server; }
    const std::string& MismatchDetail() const { return m_mismatch; }

private:
    void SetFields(std::string_view names);
    bool Mismatch(std::string detail);

    std::vector<W3cField> m_fields;
    bool m_hasFields = false;
    std::string m_fieldsError; // why the current fields cannot make a record, "" when they can
    std::string m_server;
    std::string m_date;     // "01/Mar/2024:00:00:01"
    std::string m_lastDate; // "2024-03-01", the day m_date was written for
    std::string m_mismatch;
};
