#pragma once

#include <QByteArrayView>
#include <QString>

#include <string_view>

// Texts of the core are UTF-8 byte strings.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(QByteArrayView(text));
}
