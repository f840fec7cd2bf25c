#pragma once

#include <QString>

#include <string_view>

// Texts of the core are UTF-8 byte strings.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
