#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "logformat/LogFormat.h"

// An nginx log_format string ("$remote_addr - $remote_user [$time_local] ..."); its variables
// that give the record nothing are read and left aside.
std::variant<CLogFormat, std::string> CompileNginxFormat(std::string_view format);
