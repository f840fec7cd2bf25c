#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "logformat/LogFormat.h"

// Collects the parts of a format string as a compiler reads them, and makes them a CLogFormat:
// of the fields that give the record the same thing, only the best is kept.
class LogFormatBuilder {
public:
    void AddLiteral(std::string_view text);
    // rank: lower is better among fields of one target ("%>s" before "%s"). The usage error when
    // the field follows another with nothing between them to tell where the first one ends.
    std::optional<std::string> AddField(FieldTarget target, int rank, std::string_view directive,
                                        std::size_t position, StrftimeReader time = {},
                                        std::string header = {});
    // The compiled format.
    std::variant<CLogFormat, std::string> Finish(FieldEscaping escaping);

private:
    std::vector<FormatPart> m_parts;
    std::vector<int> m_ranks; // of m_parts, one for each
};
