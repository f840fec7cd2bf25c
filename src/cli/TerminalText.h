#pragma once

#include <string>
#include <string_view>

// Text as it may reach a terminal: control characters (bytes 0x00-0x1F and 0x7F, U+0080-U+009F)
// and bytes that are not UTF-8 become the four visible characters \xHH (a C1 control its code
// point), so that a file name or a value from a file can neither drive the terminal nor break a
// message over lines. Everything else, the backslash too, stays as it is.
std::string ToTerminalText(std::string_view text);
