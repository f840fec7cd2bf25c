#pragma once

#include <QString>

#include <optional>
#include <string>

#include "convert/LogConverter.h"
#include "filters/LineSelection.h"
#include "logformat/FormatDetection.h"

// What the completion box says of how the lines were read, each sentence on a line of its own:
// the format found when it was detected, the lines the choice of site and period left out, the
// sites of a log that names them, and the format the lines look like when the default one
// skipped most of them. Empty when there is nothing to say.
QString ReadingNotes(const std::optional<DetectedFormat>& detected, const CLineSelection& selection,
                     const std::optional<std::string>& likelyFormat);

// What an update read: "The visitor log was updated with 1,234 new lines, read from byte 2,401
// of “/logs/access.log” on." or, for a visitor log it started, that it keeps where it stopped.
QString UpdateSentence(const std::optional<UpdateStart>& start, std::int64_t linesRead,
                       const std::vector<std::string>& logs);
