#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "logformat/LogFormat.h"

// An Apache LogFormat string as the server's configuration writes it, with '"' for its \".
std::variant<CLogFormat, std::string> CompileApacheFormat(std::string_view format);
