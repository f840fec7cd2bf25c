// The line parsers on arbitrary bytes, with the local-time form off and on: the combined one, and
// a format string's, which also compiles the bytes as a format string of its own, and the W3C
// one, whose fields are the bytes' first line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "logline/LogLineParser.h"
#include "logformat/FormatLineParser.h"
#include "logformat/LogFormat.h"
#include "logformat/W3cLineParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the option and the computer's bias, the rest is the line.
    const bool localTime = data[0] & 1;
    const std::int32_t bias = static_cast<std::int8_t>(data[0]) * 37;
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    const LocalBiasSource fixedBias = [bias] { return bias; };
    CLogRecord record;
    if (data[0] & 2) {
        static const CLogFormat kFormats[] = {
            std::get<CLogFormat>(CompileLogFormat("vhost_combined")),
            std::get<CLogFormat>(CompileLogFormat(
                "nginx:$remote_addr [$time_iso8601] \"$request\" $status \"$http_user_agent\"")),
            std::get<CLogFormat>(CompileLogFormat("apache:%h %{%d/%b/%Y:%H:%M:%S %z}t %m %U%q"))};
        const auto own = CompileLogFormat((data[0] & 4 ? "apache:" : "nginx:") + std::string(line));
        for (const CLogFormat& format : kFormats) {
            CFormatLineParser parser(format);
            parser.Parse(line, record,
                         localTime ? LogTimeForm::LocalStandardTime : LogTimeForm::AsLogged,
                         fixedBias);
        }
        if (const CLogFormat* compiled = std::get_if<CLogFormat>(&own)) {
            CFormatLineParser parser(*compiled);
            parser.Parse(line, record);
        }
        if (const std::size_t fieldsEnd = line.find('\n'); fieldsEnd != std::string_view::npos) {
            CW3cLineParser w3c;
            w3c.StartLog();
            w3c.TakeDirective("#Fields: " + std::string(line.substr(0, fieldsEnd)));
            w3c.Parse(line.substr(fieldsEnd + 1), record,
                      localTime ? LogTimeForm::LocalStandardTime : LogTimeForm::AsLogged,
                      fixedBias);
        }
        return 0;
    }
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
