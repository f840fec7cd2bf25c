#pragma once

#include <QObject>
#include <QStringList>

class QUrl;

// Records the files and addresses handed to the desktop (http, https and file URLs) instead of
// opening them, for as long as it lives.
class UrlSpy : public QObject {
    Q_OBJECT
public:
    UrlSpy();
    ~UrlSpy() override;
    UrlSpy(const UrlSpy&) = delete;
    UrlSpy& operator=(const UrlSpy&) = delete;

    QStringList opened; // fully encoded

public slots:
    void handle(const QUrl& url);
};
