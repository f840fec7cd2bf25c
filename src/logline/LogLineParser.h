#pragma once

#include <optional>
#include <string_view>

#include "logline/LogRecord.h"
#include "logline/SkipReason.h"
#include "logtime/LocalTime.h"

// How a record keeps the line's date: as the log wrote it ("10/Oct/2000:13:55:36 -0700"), in
// the computer's standard time all year (ToLocalLogTime), or with the offset in force at the
// line's instant (ToLocalLogTimeWithDaylightSaving).
enum class LogTimeForm { AsLogged, LocalStandardTime, LocalWithDaylightSaving };

// Parse one access-log line (without its line end) into a fresh record. False, with the record
// untouched, when the line lacks host, identity, user or the bracketed date; every later field
// that is missing or malformed only stays at its default. For LocalStandardTime the bias comes
// from biasSource.
bool ParseLogLine(std::string_view line, CLogRecord& record,
                  LogTimeForm timeForm = LogTimeForm::AsLogged,
                  const LocalBiasSource& biasSource = GetLocalBias);

// Why ParseLogLine rejects the line: the first part of its head that is missing (a line without
// ']' has no bracketed date); nothing when it accepts it. A line the reader had to cut for its
// length is never seen here.
std::optional<SkipReason> SkipReasonOf(std::string_view line);
