/*
 * Packs each added record's seven texts end to end into one shared buffer, keeping per line only
 * where its texts start, their lengths, status and bytes, and rebuilds views into that buffer on
 * request. Views given out by operator[] point into m_text, so they last only until the next Add
 * or Clear.
 */
#include "convert/RecordBatch.h"

#include <algorithm>

void CRecordBatch::Add(const CLogRecord& record) {
    const std::array<const std::string*, kTexts> fields = {
        &record.m_strHost,    &record.m_strDate,     &record.m_strMethod, &record.m_strRequest,
        &record.m_strHttpVer, &record.m_strReferrer, &record.m_strAgent};
    Packed packed;
    packed.start = m_text.size();
    std::size_t size = 0;
    // The total is summed first so that m_text is resized once per record rather than once per
    // text.
    for (std::size_t text = 0; text < kTexts; ++text) {
        packed.lengths[text] = static_cast<std::uint32_t>(fields[text]->size());
        size += fields[text]->size();
    }
    // The room for all seven at once, then each copied into its place.
    m_text.resize(packed.start + size);
    char* at = m_text.data() + packed.start;
    for (const std::string* field : fields)
        at = std::copy(field->begin(), field->end(), at);
    packed.status = record.m_nStatus;
    packed.bytes = record.m_nBytes;
    m_lines.push_back(packed);
}

CRecordBatch::Line CRecordBatch::operator[](std::size_t i) const {
    const Packed& packed = m_lines[i];
    const char* at = m_text.data() + packed.start;
    // Each call takes the next text and moves at past it, so the calls below must keep the order
    // in which Add copied the fields.
    const auto next = [&](Text text) {
        const std::string_view value(at, packed.lengths[text]);
        at += value.size();
        return value;
    };
    Line line;
    line.host = next(kHost);
    line.date = next(kDate);
    line.method = next(kMethod);
    line.request = next(kRequest);
    line.httpVer = next(kHttpVer);
    line.referrer = next(kReferrer);
    line.agent = next(kAgent);
    line.status = packed.status;
    line.bytes = packed.bytes;
    return line;
}

void CRecordBatch::Clear() {
    // A batch that took a line of many megabytes does not keep their room for every batch after.
    if (m_text.capacity() > 2 * kMaxTextBytes)
        m_text = std::string();
    // After the string is replaced this has nothing to clear; otherwise it empties the text but
    // keeps its capacity, so a batch of about 1 MiB reuses the room, while one grown past 2 MiB
    // starts again from nothing.
    m_text.clear();
    m_lines.clear();
    // The count of logs begun restarts too, so IsEmpty holds again.
    m_logsBegun = 0;
}
