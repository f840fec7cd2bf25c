#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text as it may reach a terminal: control characters (bytes 0x00-0x1F and 0x7F, U+0080-U+009F)
// and bytes that are not UTF-8 become the four visible characters \xHH (a C1 control its code
// point), so that a file name or a value from a file can neither drive the terminal nor break a
// message over lines. Everything else, the backslash too, stays as it is.
std::string ToTerminalText(std::string_view text);

// The text that ToTerminalText showed as shown, for a value copied from a table: every \xHH
// that it writes for a control character is that character again (hex digits in either case).
// A \x followed by anything else stays, as it may be the value's own backslash. Nothing when
// shown holds no such escape.
std::optional<std::string> FromTerminalText(std::string_view shown);
