#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "logline/LogLineParser.h"
#include "logline/LogRecord.h"
#include "logformat/FormatLineParser.h"
#include "logformat/LogFormat.h"
#include "logformat/W3cLineParser.h"

// Reads lines of any compiled log format with the parser made for it: the Combined Log Format
// with ParseLogLine, the fastest, the W3C extended format with the fields its log names, any
// other with CFormatLineParser.
class CAnyFormatLineParser {
public:
    explicit CAnyFormatLineParser(const CLogFormat& format);

    // A new log file: a W3C log's fields are those of its own "#Fields:" line.
    void StartLog() {
        if (m_w3c)
            m_w3c->StartLog();
    }
    // True for a W3C directive line, which is no log line; false for every line of the others.
    bool TakeDirective(std::string_view line) { return m_w3c && m_w3c->TakeDirective(line); }

    bool Parse(std::string_view line, CLogRecord& record, LogTimeForm timeForm,
               const LocalBiasSource& biasSource) {
        if (m_w3c)
            return m_w3c->Parse(line, record, timeForm, biasSource);
        if (m_fields)
            return m_fields->Parse(line, record, timeForm, biasSource);
        return ParseLogLine(line, record, timeForm, biasSource);
    }

    // Where the last line that did not match stops matching; nothing for the Combined Log
    // Format, whose skipped lines tell their own reason.
    const std::string* MismatchDetail() const {
        if (m_w3c)
            return &m_w3c->MismatchDetail();
        return m_fields ? &m_fields->MismatchDetail() : nullptr;
    }

    // The last line's server name (%v, $host, s-sitename or cs-host); "" where the format has
    // none.
    std::string_view ServerName() const {
        if (m_w3c)
            return m_w3c->ServerName();
        return m_fields ? m_fields->ServerName() : std::string_view();
    }
    // The last line's header chosen to give the host; "" where the format keeps none.
    std::string_view HostHeader() const {
        return m_fields ? m_fields->HostHeader() : std::string_view();
    }

private:
    std::optional<CFormatLineParser> m_fields;
    std::optional<CW3cLineParser> m_w3c;
};
