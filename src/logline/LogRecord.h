#pragma once

#include <cstdint>
#include <string>

// One parsed access-log line. Texts absent from the line stay empty, numbers 0.
class CLogRecord {
public:
    CLogRecord() = default;
    virtual ~CLogRecord() = default;

    // Back to the state of a new record; the texts keep their storage, so reading the next line
    // into it allocates nothing.
    void Clear() {
        for (std::string* text : {&m_strHost, &m_strUser, &m_strDate, &m_strHttpVer, &m_strRequest,
                                  &m_strReferrer, &m_strAgent, &m_strMethod})
            text->clear();
        m_nStatus = 0;
        m_nBytes = 0;
    }

    // m_nStatus in decimal ("-5", "0", "200").
    std::string GetStatusText() const { return std::to_string(m_nStatus); }
    // m_nBytes in decimal.
    std::string GetBytesText() const { return std::to_string(m_nBytes); }

    std::string m_strHost;
    std::string m_strUser; // "" when the log has "-"
    std::string m_strDate; // date, one blank, zone; or its local-time form
    std::string m_strHttpVer;
    std::string m_strRequest;
    std::string m_strReferrer; // "" when the log has "-"
    std::string m_strAgent;    // as written, a lone "-" included
    std::string m_strMethod;
    std::int32_t m_nStatus = 0; // clamped to the 32-bit range
    std::int64_t m_nBytes = 0;  // clamped to the 64-bit range
};
