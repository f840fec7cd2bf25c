/*
 * Hashes each line as its text, true length and terminator length, the way the line reader counts
 * them. A position can then be checked from lines read or from raw bytes, and a renamed log known
 * by rehashing its start.
 */
#include "convert/LogIdentity.h"

#include "convert/LogLineReader.h"

std::string LineHash(std::string_view line, std::int64_t length, std::int64_t terminator) {
    CTextHash hash;
    hash.Add(line);
    hash.Add(length);
    hash.Add(terminator);
    return hash.Text();
}

std::optional<std::string> LastLineHashOf(std::string_view bytes, bool bytesStartTheLog) {
    // A line ends at LF, CR LF or a lone CR, as the line reader reads it.
    std::size_t terminator = 0;
    if (bytes.ends_with("\r\n"))
        terminator = 2;
    else if (bytes.ends_with('\n') || bytes.ends_with('\r'))
        terminator = 1;
    // For bytes "a\nbc\r\n" the terminator is 2 and text is "a\nbc"; the line is "bc", hashed with
    // length 2 and terminator 2.
    const std::string_view text = bytes.substr(0, bytes.size() - terminator);
    const std::size_t previousEnd = text.find_last_of("\r\n");
    // With no earlier line end, the line may begin before the bytes given.
    if (previousEnd == std::string_view::npos && !bytesStartTheLog)
        return std::nullopt;
    const std::string_view line =
        previousEnd == std::string_view::npos ? text : text.substr(previousEnd + 1);
    return LineHash(line, static_cast<std::int64_t>(line.size()),
                    static_cast<std::int64_t>(terminator));
}

bool HoldsPosition(const std::string& path, const ReadingPosition& position) {
    CLogIdentity identity(position.identityBytes);
    CLogLineReader reader(path);
    std::string_view line;
    // The limit is the recorded byte count, so the same log stops at the same line; a shorter or
    // different log gives other bytes or another hash.
    while (!identity.IsComplete() && reader.ReadLine(line))
        identity.AddLine(line, reader.LastLineLength(), reader.LastTerminatorLength());
    return identity.Bytes() == position.identityBytes && identity.Hash() == position.logIdentity;
}
