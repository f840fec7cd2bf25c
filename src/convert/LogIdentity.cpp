#include "convert/LogIdentity.h"

#include "convert/LogLineReader.h"

std::string LineHash(std::string_view line, std::int64_t length, std::int64_t terminator) {
    CTextHash hash;
    hash.Add(line);
    hash.Add(length);
    hash.Add(terminator);
    return hash.Text();
}

bool HoldsPosition(const std::string& path, const ReadingPosition& position) {
    CLogIdentity identity(position.identityBytes);
    CLogLineReader reader(path);
    std::string_view line;
    while (!identity.IsComplete() && reader.ReadLine(line))
        identity.AddLine(line, reader.LastLineLength(), reader.LastTerminatorLength());
    return identity.Bytes() == position.identityBytes && identity.Hash() == position.logIdentity;
}
