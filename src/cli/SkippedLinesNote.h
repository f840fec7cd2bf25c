#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/SkippedLineTally.h"
#include "text/ThousandsSeparators.h"

// The one line that tells of skipped lines: "skipped 37 of 1,000,000 lines that are not
// access-log lines (first: line 17, no bracketed date); --rejects FILE lists them", naming the
// list instead when one is written. Of several logs, the first line's log is named too:
// "(first: line 17 of 'access.log.1', no bracketed date)". Advice on the log format, if any,
// ends it: "...; these lines look like w3c; try --log-format w3c". Empty when no line was
// skipped.
std::string SkippedLinesNote(const CSkippedLineTally& skipped, std::int64_t linesRead,
                             const std::vector<std::string>& accessLogs,
                             const std::optional<std::string>& rejectsPath,
                             std::string_view formatAdvice = {});
