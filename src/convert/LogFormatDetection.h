#pragma once

#include <string>
#include <string_view>

#include "logformat/FormatDetection.h"

// The known format that reads the most of the first lines of log. The lines are read through an
// open of their own, so that the conversion then reads the log from its start. Throws
// CConvertError when log cannot be read, or is a named pipe, which could not be read again; that
// sentence ends with pipeAdvice, which tells the user how to name the format instead ("name its
// format with --log-format").
DetectedFormat DetectFormatOfLog(const std::string& log, std::string_view pipeAdvice);
