#pragma once

#include <QString>

#include <string_view>

// A build-time address setting (LinkUrls.h) as text.
inline QString UrlSetting(std::string_view url) {
    return QString::fromUtf8(url.data(), qsizetype(url.size()));
}
