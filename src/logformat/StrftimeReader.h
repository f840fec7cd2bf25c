#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "logtime/LocalTime.h"

// A time as a line wrote it, and the offset of its zone east of UTC (0 when the line names none).
struct ReadTime {
    LogDateTime time;
    std::int64_t eastSeconds = 0;
};

// Reads times written by strftime with a given pattern ("%d/%b/%Y:%H:%M:%S %z"), or as seconds,
// milliseconds or microseconds since 1970 ("sec", "msec", "usec").
class StrftimeReader {
public:
    StrftimeReader() = default;

    // The reader for a pattern; the usage error for a conversion it does not know. A leading
    // "begin:" or "end:" is dropped: which moment of the request the server took does not
    // change how its time is read.
    static std::variant<StrftimeReader, std::string> Compile(std::string_view pattern);

    // The time at the start of text, and how many bytes it took; nothing when text does not
    // start with a time of this pattern.
    std::optional<ReadTime> Read(std::string_view text, std::size_t& length) const;

private:
    enum class Epoch { None, Seconds, Milliseconds, Microseconds };

    std::string m_pattern;
    Epoch m_epoch = Epoch::None;
};
