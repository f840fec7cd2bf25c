#pragma once

#include <string>
#include <string_view>

// text with control characters (bytes 0x00-0x1F and 0x7F) written as \xHH, so that a line can
// neither drive a terminal nor break a tab-separated record.
std::string EscapeControlCharacters(std::string_view text);
