#pragma once

#include <string>
#include <string_view>

// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Text that any XML 1.0 writer can store: bytes that are not valid UTF-8 are read as
// Windows-1252 (one character a byte), and characters XML 1.0 forbids (C0 controls but tab, LF
// and CR; U+FFFE, U+FFFF) become the four characters \xHH per byte, as web servers escape them.
// Returns a view of text itself when nothing needs changing, else of storage.
std::string_view ToXmlSafeText(std::string_view text, std::string& storage);
