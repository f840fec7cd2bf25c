#pragma once

#include <QString>

#include <string_view>

#include "dialogkit/TextConversion.h"

// A build-time address setting (LinkUrls.h) as text.
inline QString UrlSetting(std::string_view url) {
    return ToQString(url);
}
