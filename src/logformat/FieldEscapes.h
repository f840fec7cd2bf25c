#pragma once

#include <string>
#include <string_view>

#include "logformat/LogFormat.h"

// Gives back the bytes the client sent from a field as the server escaped them. Apache writes
// '"' as \", '\' as \\, control characters as \n, \t or \xhh; nginx writes '"', '\' and bytes
// below 0x20 or above 0x7E as \xHH. An escape that is not one of these stays as it is.
// Replaces out's content, keeping its storage.
void DecodeFieldEscapes(std::string_view field, FieldEscaping escaping, std::string& out);

// Where the field that starts text ends: at the first place where end follows, an escaped
// character never counting as the start of end; npos when end does not follow.
std::size_t FindFieldEnd(std::string_view text, std::string_view end);
