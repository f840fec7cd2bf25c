#include "convert/RecordBatch.h"

#include <algorithm>
#include <string>

namespace {

// More than a usual request, referrer or agent takes.
constexpr std::size_t kKeptTextCapacity = 4096;

std::size_t TextBytes(const CLogRecord& record) {
    return record.m_strHost.size() + record.m_strUser.size() + record.m_strDate.size() +
           record.m_strHttpVer.size() + record.m_strRequest.size() + record.m_strReferrer.size() +
           record.m_strAgent.size() + record.m_strMethod.size();
}

bool HoldsLongText(const CLogRecord& record) {
    for (const std::string* text :
         {&record.m_strHost, &record.m_strUser, &record.m_strDate, &record.m_strHttpVer,
          &record.m_strRequest, &record.m_strReferrer, &record.m_strAgent, &record.m_strMethod})
        if (text->capacity() > kKeptTextCapacity)
            return true;
    return false;
}

} // namespace

CLogRecord& CRecordBatch::Next() {
    if (m_size == m_records.size())
        m_records.emplace_back();
    CLogRecord& record = m_records[m_size];
    record.Clear();
    return record;
}

void CRecordBatch::Keep() {
    m_textBytes += TextBytes(m_records[m_size]);
    ++m_size;
}

void CRecordBatch::Clear() {
    // The record after the last line may hold a line that was not kept.
    for (std::size_t i = 0; i < std::min(m_size + 1, m_records.size()); ++i)
        if (HoldsLongText(m_records[i]))
            m_records[i] = CLogRecord();
    m_size = m_textBytes = m_logsBegun = 0;
}
