#pragma once

#include <QString>

#include <string>
#include <vector>

#include "convert/SkippedLineTally.h"

// What the completion box says of the lines a conversion skipped: "37 lines were not
// access-log lines and were skipped." (or "1 line was not an access-log line and was skipped.").
QString SkippedLinesSentence(qint64 count);

// Its details: one line for each sample kept, "Line 17, no bracketed date: TEXT", and a last
// line saying how many of how many are listed when not all of them could be kept. Of several
// logs (the paths the samples' log indices point into), each line names its log:
// "Line 17 of “/logs/access.log.1”, no bracketed date: TEXT", the number counting within it.
QString SkippedLinesDetails(const CSkippedLineTally& skipped, const std::vector<std::string>& logs);
