#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logline/LogRecord.h"

// Parsed lines on their way from the thread that reads them to the one that groups them into
// visitors: what the grouping needs of each line, its texts packed one after the other into one
// buffer, so that thousands of lines change hands at once, the grouping reads them front to
// back, and a batch's storage serves the next batch again.
class CRecordBatch {
public:
    // A batch is handed over once it holds this many lines or this many bytes of text, whichever
    // comes first: few hand-overs, and little memory in flight.
    static constexpr std::size_t kMaxLines = 4096;
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

    // A line as the grouping sees it: the texts of a record, viewed in the batch.
    struct Line {
        std::string_view host, date, method, request, httpVer, referrer, agent;
        std::int32_t status = 0;
        std::int64_t bytes = 0;
    };

    // The texts of record, viewed where they are.
    static Line LineOf(const CLogRecord& record) {
        return {record.m_strHost,    record.m_strDate,    record.m_strMethod,
                record.m_strRequest, record.m_strHttpVer, record.m_strReferrer,
                record.m_strAgent,   record.m_nStatus,    record.m_nBytes};
    }

    void Add(const CLogRecord& record);
    // A log begins: the lines added from now on are its own. A batch holds the lines of one log
    // only; the logs begun before its first line are counted, the empty ones included.
    void BeginLog() { ++m_logsBegun; }

    std::size_t Size() const { return m_lines.size(); }
    Line operator[](std::size_t i) const;
    std::size_t LogsBegun() const { return m_logsBegun; }
    bool IsFull() const { return Size() >= kMaxLines || m_text.size() >= kMaxTextBytes; }
    bool IsEmpty() const { return m_lines.empty() && m_logsBegun == 0; }

    // Empty again; the storage stays for the next batch, but for the room of a very long line.
    void Clear();

private:
    enum Text { kHost, kDate, kMethod, kRequest, kHttpVer, kReferrer, kAgent, kTexts };
    struct Packed {
        std::size_t start = 0;                     // of its first text in m_text
        std::array<std::uint32_t, kTexts> lengths; // its texts follow one another
        std::int32_t status = 0;
        std::int64_t bytes = 0;
    };

    std::string m_text;
    std::vector<Packed> m_lines;
    std::size_t m_logsBegun = 0;
};
