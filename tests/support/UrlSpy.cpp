/*
 * Routes http, https and file URLs to this object's handle slot while it lives, recording them
 * instead of opening them.
 */
#include "UrlSpy.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

constexpr const char* kSpiedSchemes[] = {"http", "https", "file"};

} // namespace

UrlSpy::UrlSpy() {
    // handle is found by name, so it must stay a slot.
    for (const char* scheme : kSpiedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
}

UrlSpy::~UrlSpy() {
    for (const char* scheme : kSpiedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlSpy::handle(const QUrl& url) {
    opened << url.toString(QUrl::FullyEncoded);
}
