#pragma once

#include <cstddef>
#include <vector>

#include "logline/LogRecord.h"

// Parsed lines on their way from the thread that reads them to the one that groups them into
// visitors. Lines are parsed straight into the batch's records, so a line is copied no more
// often than before, and thousands of them change hands at once; a batch's records keep their
// storage for the next batch, so that refilling them allocates nothing.
class CRecordBatch {
public:
    // A batch is handed over once it holds this many lines or this many bytes of text, whichever
    // comes first: few hand-overs, and little memory in flight.
    static constexpr std::size_t kMaxLines = 2048;
    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

    // The record to parse the next line into, empty; it joins the batch with Keep.
    CLogRecord& Next();
    void Keep();
    // A log begins: the lines kept from now on are its own. A batch holds the lines of one log
    // only; the logs begun before its first line are counted, the empty ones included.
    void BeginLog() { ++m_logsBegun; }

    std::size_t Size() const { return m_size; }
    const CLogRecord& operator[](std::size_t i) const { return m_records[i]; }
    std::size_t LogsBegun() const { return m_logsBegun; }
    bool IsFull() const { return m_size >= kMaxLines || m_textBytes >= kMaxTextBytes; }
    bool IsEmpty() const { return m_size == 0 && m_logsBegun == 0; }

    // Empty again. The records keep their storage for the next batch, but for a text far longer
    // than usual, which a few long lines would otherwise leave behind in every batch.
    void Clear();

private:
    std::vector<CLogRecord> m_records; // the first m_size are the batch's lines
    std::size_t m_size = 0;
    std::size_t m_textBytes = 0;
    std::size_t m_logsBegun = 0;
};
