#pragma once

#include <QString>

#include <optional>
#include <string>

#include "filters/LineSelection.h"
#include "logformat/FormatDetection.h"

// What the completion box says of how the lines were read, each sentence on a line of its own:
// the format found when it was detected, the lines the choice of site and period left out, the
// sites of a log that names them, and the format the lines look like when the default one
// skipped most of them. Empty when there is nothing to say.
QString ReadingNotes(const std::optional<DetectedFormat>& detected, const CLineSelection& selection,
                     const std::optional<std::string>& likelyFormat);
