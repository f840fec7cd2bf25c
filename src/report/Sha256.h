#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The SHA-256 digest of bytes (FIPS 180-4): what a Content-Security-Policy names an inline script
// or style by, computed over the exact text the report holds.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// bytes in base64 with padding (RFC 4648), the form a policy's 'sha256-...' source takes.
std::string Base64(std::string_view bytes);
