#pragma once

#include <string>

#include "logformat/LogFormat.h"

// The format of --log-format auto: the known format that reads the most of the first lines of
// log, told on standard error ("tallyvane-cli: log format: vhost_combined (detected from 1,000
// lines)"). The lines are read through an open of their own, so that the conversion reads the
// log from its start. Throws CConvertError when log cannot be read, or is a named pipe, which
// could not be read again.
CLogFormat DetectLogFormatOf(const std::string& log);
