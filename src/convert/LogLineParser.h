#pragma once

#include <string_view>

#include "convert/LocalTime.h"
#include "convert/LogRecord.h"

// Parse one access-log line (without its line end) into a fresh record. False, with the record
// untouched, when the line lacks host, identity, user or the bracketed date; every later field
// that is missing or malformed only stays at its default. With bLocalTime the date is stored in
// the computer's time (ToLocalLogTime), the bias coming from biasSource.
bool ParseLogLine(std::string_view line, CLogRecord& record, bool bLocalTime = false,
                  const LocalBiasSource& biasSource = GetLocalBias);
