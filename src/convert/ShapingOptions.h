#pragma once

#include <string>

#include "convert/LogConverter.h"

// The options that shape a visitor log, in words: the visit rule, the form of the dates (and the
// zone of a local time), the log format, the client address, the site and the period. Two
// conversions with the same text write their lines alike. localTime: dates are written in this
// computer's local time.
std::string ShapingOptionsText(const ConvertOptions& options, bool localTime);
