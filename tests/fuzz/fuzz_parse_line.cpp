// The line parser on arbitrary bytes, with the local-time form off and on.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "convert/LogLineParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the option and the computer's bias, the rest is the line.
    const bool localTime = data[0] & 1;
    const std::int32_t bias = static_cast<std::int8_t>(data[0]) * 37;
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    const LocalBiasSource fixedBias = [bias] { return bias; };
    CLogRecord record;
    const LogTimeForm form = localTime ? LogTimeForm::LocalStandardTime : LogTimeForm::AsLogged;
    if (!ParseLogLine(line, record, form, fixedBias)) {
        // A rejected line leaves the record as it was.
        if (!record.m_strHost.empty() || !record.m_strDate.empty() || record.m_nBytes != 0)
            std::abort();
        return 0;
    }
    if (record.m_strHost.empty() || record.m_strHost.size() > line.size())
        std::abort();
    return 0;
}
