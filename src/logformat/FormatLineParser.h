#pragma once

#include <string>
#include <string_view>

#include "logline/LogLineParser.h"
#include "logline/LogRecord.h"
#include "logformat/LogFormat.h"

// Reads lines of a compiled log format other than the Combined Log Format into records. Each
// field ends where the format's next literal text begins, the last one takes the rest of the
// line; text after the format's last literal is left unread. The parser keeps its buffers from
// line to line, so that reading a line allocates nothing beyond the record's own texts.
class CFormatLineParser {
public:
    explicit CFormatLineParser(const CLogFormat& format) : m_format(format) {}

    // The record of the line (cleared before), true when the line matches the format; false
    // with MismatchDetail() telling where it does not.
    bool Parse(std::string_view line, CLogRecord& record,
               LogTimeForm timeForm = LogTimeForm::AsLogged,
               const LocalBiasSource& biasSource = GetLocalBias);

    // The server's name of the last line parsed, "" when the format has none.
    std::string_view ServerName() const { return m_server; }
    // The decoded text of the header the format keeps (CLogFormat::KeepHeader) of the last line
    // parsed.
    std::string_view HostHeader() const { return m_hostHeader; }
    // Where the last line that does not match stops matching: "expected ' ' at byte 17".
    const std::string& MismatchDetail() const { return m_mismatch; }

private:
    // What a field holds, in the record's terms; false when the field cannot be that.
    bool Fill(const FormatPart& field, std::string_view text, CLogRecord& record,
              LogTimeForm timeForm, const LocalBiasSource& biasSource);
    bool Mismatch(std::string expected, std::size_t offset);

    const CLogFormat& m_format;
    std::string m_server;
    std::string m_hostHeader;
    std::string m_text; // a field's decoded text before it is split
    std::string m_date; // a PatternDate's date and zone, as the record keeps them
    std::string m_mismatch;
};
