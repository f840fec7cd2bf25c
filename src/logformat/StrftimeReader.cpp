/*
 * Reads times written by a strftime pattern, or counts since the epoch. Compile strips a begin: or
 * end: prefix, takes "sec", "msec" and "usec" as counts, and otherwise checks that each conversion
 * is known. Read walks the pattern with a TimeText cursor, and each conversion fills its slot of
 * TimeFields. The fields are then turned into a LogDateTime and a zone offset, and the bytes read
 * are returned through length, so the caller knows where the time ends.
 */
#include "logformat/StrftimeReader.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kDays = {"sunday",   "monday", "tuesday", "wednesday",
                                                   "thursday", "friday", "saturday"};

// The conversions that stand for others, as strftime defines them.
std::string_view Expansion(char conversion) {
    // Letters without an expansion give "", which ReadPattern reads as nothing.
    switch (conversion) {
    case 'T':
        return "%H:%M:%S";
    case 'F':
        return "%Y-%m-%d";
    case 'D':
        return "%m/%d/%y";
    case 'R':
        return "%H:%M";
    default:
        return {};
    }
}

// Compile accepts only these letters. ReadConversion handles each of them, and T, F, D and R go
// through Expansion.
constexpr std::string_view kKnownConversions = "debhBmyYHIMSpzZaAsjTFDRnt%";

bool StartsWithIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    return true;
}

// The fields read so far; each conversion fills its own.
struct TimeFields {
    // Fields the pattern lacks keep these values; for example, "%H:%M" reads that time on
    // 1970-01-01.
    long long year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    long long hour12 = -1;
    bool afternoon = false;
    std::optional<std::int64_t> epochSeconds;
    std::int64_t eastSeconds = 0;
};

class TimeText {
public:
    explicit TimeText(std::string_view text) : m_text(text) {}

    std::size_t Position() const { return m_pos; }

    // One to maxDigits decimal digits.
    bool Number(std::size_t maxDigits, long long& value) {
        std::size_t digits = 0;
        value = 0;
        // Reading stops at maxDigits, at a non-digit or at the end; with maxDigits 2, "2023" reads
        // 20 and leaves "23".
        while (digits < maxDigits && m_pos < m_text.size() && std::isdigit(Byte())) {
            value = value * 10 + (m_text[m_pos++] - '0');
            ++digits;
        }
        return digits > 0;
    }

    // A name of names, whole or by its first three letters; its index.
    template <std::size_t N>
    bool Name(const std::array<std::string_view, N>& names, long long& index) {
        const std::string_view rest = m_text.substr(m_pos);
        for (std::size_t i = 0; i < N; ++i) {
            // Each name is tried whole before its three-letter form, so "January" is taken whole
            // and does not leave "uary" unread. Case is ignored against the lower-case tables.
            for (const std::string_view form : {names[i], names[i].substr(0, 3)}) {
                if (StartsWithIgnoringCase(rest, form)) {
                    m_pos += form.size();
                    index = static_cast<long long>(i);
                    return true;
                }
            }
        }
        return false;
    }

    bool Char(char c) {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    void SkipSpace() {
        while (m_pos < m_text.size() && std::isspace(Byte()))
            ++m_pos;
    }

    // "+0200", "-07:00" or "Z".
    bool Zone(std::int64_t& eastSeconds) {
        if (Char('Z')) {
            eastSeconds = 0;
            return true;
        }
        // The sign is looked at before Char consumes it.
        const bool west = m_pos < m_text.size() && m_text[m_pos] == '-';
        if (!Char('+') && !Char('-'))
            return false;
        long long hours = 0, minutes = 0;
        if (!TwoDigits(hours))
            return false;
        // The colon is optional, so both "+0200" and "-07:00" read; "-07:00" gives -25200.
        Char(':');
        if (!TwoDigits(minutes) || hours > 23 || minutes > 59)
            return false;
        eastSeconds = (hours * 3600 + minutes * 60) * (west ? -1 : 1);
        return true;
    }

    // A zone's name, which says nothing this reader can use.
    bool Letters() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && std::isalpha(Byte()))
            ++m_pos;
        return m_pos > start;
    }

private:
    unsigned char Byte() const { return static_cast<unsigned char>(m_text[m_pos]); }

    bool TwoDigits(long long& value) {
        const std::size_t start = m_pos;
        // Exactly two digits are needed, so "+7:00" fails.
        return Number(2, value) && m_pos - start == 2;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool ReadPattern(std::string_view pattern, TimeText& in, TimeFields& fields);

bool ReadConversion(char conversion, TimeText& in, TimeFields& fields) {
    long long ignored = 0;
    switch (conversion) {
    case 'd':
        return in.Number(2, fields.day);
    case 'e':
        in.SkipSpace();
        return in.Number(2, fields.day);
    case 'b':
    case 'h':
    case 'B':
        if (!in.Name(kMonths, fields.month))
            return false;
        // Name gives an index from 0, while months count from 1.
        ++fields.month;
        return true;
    case 'm':
        return in.Number(2, fields.month);
    case 'y':
        if (!in.Number(2, fields.year))
            return false;
        // For example, 68 gives 2068 and 69 gives 1969.
        fields.year += fields.year < 69 ? 2000 : 1900; // as POSIX reads two-digit years
        return true;
    case 'Y':
        return in.Number(4, fields.year);
    case 'H':
        return in.Number(2, fields.hour);
    case 'I':
        return in.Number(2, fields.hour12);
    case 'p':
        if (in.Char('A') || in.Char('a'))
            fields.afternoon = false;
        else if (in.Char('P') || in.Char('p'))
            fields.afternoon = true;
        else
            return false;
        // Both letters are required, each in either case: "AM", "pm", "Pm".
        return in.Char('M') || in.Char('m');
    case 'M':
        return in.Number(2, fields.minute);
    case 'S':
        return in.Number(2, fields.second);
    case 'z':
        return in.Zone(fields.eastSeconds);
    case 'Z':
        return in.Letters();
    case 'a':
    case 'A':
        // The weekday and the day of the year are read only to move past them.
        return in.Name(kDays, ignored);
    case 'j':
        return in.Number(3, ignored);
    case 's': {
        long long seconds = 0;
        // Eighteen digits always fit in a long long.
        if (!in.Number(18, seconds))
            return false;
        fields.epochSeconds = seconds;
        return true;
    }
    case 'n':
    case 't':
        in.SkipSpace();
        return true;
    case '%':
        return in.Char('%');
    default:
        return ReadPattern(Expansion(conversion), in, fields);
    }
}

bool ReadPattern(std::string_view pattern, TimeText& in, TimeFields& fields) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A lone '%' at the pattern's end is matched as a literal byte.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (!ReadConversion(pattern[++i], in, fields))
                return false;
        } else if (!in.Char(pattern[i])) {
            return false;
        }
    }
    return true;
}

std::optional<LogDateTime> FromEpoch(std::int64_t seconds) {
    return LogDateTime{1970, 1, 1, 0, 0, 0}.Plus(seconds);
}

} // namespace

std::variant<StrftimeReader, std::string> StrftimeReader::Compile(std::string_view pattern) {
    // The prefix is removed before the epoch names and conversions are checked.
    for (const std::string_view moment : {"begin:", "end:"})
        if (pattern.starts_with(moment))
            pattern.remove_prefix(moment.size());
    StrftimeReader reader;
    if (pattern == "sec")
        reader.m_epoch = Epoch::Seconds;
    else if (pattern == "msec")
        reader.m_epoch = Epoch::Milliseconds;
    else if (pattern == "usec")
        reader.m_epoch = Epoch::Microseconds;
    if (reader.m_epoch != Epoch::None)
        return reader;
    if (pattern.empty())
        return std::string("the time pattern is empty");
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        // A trailing '%' or an unknown letter is rejected, and the message shows those bytes.
        if (i + 1 == pattern.size() ||
            kKnownConversions.find(pattern[i + 1]) == std::string_view::npos)
            return "unknown time conversion '" + std::string(pattern.substr(i, 2)) + "'";
        // The conversion letter is skipped, so the second byte of "%%" does not start a new
        // conversion.
        ++i;
    }
    reader.m_pattern = pattern;
    return reader;
}

std::optional<ReadTime> StrftimeReader::Read(std::string_view text, std::size_t& length) const {
    TimeText in(text);
    TimeFields fields;
    if (m_epoch != Epoch::None) {
        long long count = 0;
        if (!in.Number(18, count))
            return std::nullopt;
        // nginx's $msec writes its milliseconds after a point; they do not reach the record.
        long long fraction = 0;
        // A point must have digits after it; the fraction is read only to move past it.
        if (in.Char('.') && !in.Number(9, fraction))
            return std::nullopt;
        const long long perSecond = m_epoch == Epoch::Seconds        ? 1
                                    : m_epoch == Epoch::Milliseconds ? 1000
                                                                     : 1000000;
        // Integer division drops parts of a second; msec "1700000000123" gives 1700000000.
        fields.epochSeconds = count / perSecond;
    } else if (!ReadPattern(m_pattern, in, fields)) {
        return std::nullopt;
    }
    // length counts only the bytes read, so text after the time is left for the next part.
    length = in.Position();
    std::optional<LogDateTime> time;
    if (fields.epochSeconds) {
        time = FromEpoch(*fields.epochSeconds);
    } else {
        // With %I, the hour is taken from the 12-hour clock: 12 AM is 0, 12 PM is 12 and 1 PM is
        // 13; values outside 1..12 fail.
        if (fields.hour12 >= 0) {
            if (fields.hour12 < 1 || fields.hour12 > 12)
                return std::nullopt;
            fields.hour = fields.hour12 % 12 + (fields.afternoon ? 12 : 0);
        }
        time = LogDateTime::Make(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                 fields.second);
    }
    // The line fails when Make or Plus gives no time or the year lies outside 0..9999.
    if (!time || time->year < 0 || time->year > 9999)
        return std::nullopt;
    // Epoch counts read no zone, so they keep eastSeconds 0.
    return ReadTime{*time, fields.eastSeconds};
}
