#include "app/common/ProposedFileName.h"

#include <QFileInfo>

QString ProposedFileName(const QString& visitorLog, const QString& what, const QString& extension) {
    const QFileInfo log(visitorLog);
    // A name that is all extension (".xml") keeps it, or nothing would be left to name the file.
    QString name = log.completeBaseName().isEmpty() ? log.fileName() : log.completeBaseName();
    if (!what.isEmpty())
        name += QLatin1Char('-') + what;
    return name + QLatin1Char('.') + extension;
}
