/*
 * Checks the country database path typed in the Options window and prepares the file chooser for
 * it. A path counts as readable when it opens without blocking and is not a folder; otherwise the
 * text of its errno is given. The chooser starts in the folder of the typed path, or else in the
 * first usual folder that exists.
 */
#include "app/options/CountryDatabaseField.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include "dialogkit/TextConversion.h"
#include "files/FileDescriptor.h"
#include "geo/CountryDatabaseFile.h"

namespace {

// The errno that says why path names no file to read, or nothing.
std::optional<int> UnreadableReason(const std::string& path) {
    // A named pipe would otherwise hold the window until something wrote to it.
    const CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // errno is read at once, before fstat or anything else can change it.
    if (file.Get() < 0)
        return errno;
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return errno;
    // A folder opens for reading too, but holds no database.
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return std::nullopt;
}

QStringList UsualFolders() {
    QStringList folders;
    for (const std::string_view folder : kUsualCountryDatabaseFolders)
        folders << ToQString(folder);
    return folders;
}

} // namespace

std::optional<QString> CountryDatabaseProblem(const std::string& path) {
    // An empty path means the usual places, so there is nothing to check.
    if (path.empty())
        return std::nullopt;
    const std::optional<int> reason = UnreadableReason(path);
    if (!reason)
        return std::nullopt;
    return QStringLiteral("Cannot read the country database \u201C%1\u201D: %2.")
        .arg(ToQString(path), QString::fromLocal8Bit(std::strerror(*reason)));
}

FileDialogRequest CountryDatabaseRequest(const std::string& fieldPath) {
    QStringList folders = UsualFolders();
    // The typed path's folder is tried before the usual folders. If none of them is an existing
    // folder, startFolder stays empty.
    if (!fieldPath.empty())
        folders.prepend(QFileInfo(ToQString(fieldPath)).absolutePath());
    QString startFolder;
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir()) {
            startFolder = folder;
            break;
        }
    return {FileDialogMode::Open,
            QStringLiteral("MaxMind DB files (*.mmdb);;All files (*)"),
            {},
            startFolder};
}

QString UsualCountryDatabasePlacesText() {
    // The usual folders in their list order, separated by commas.
    return QStringLiteral("the usual places: ") + UsualFolders().join(QStringLiteral(", "));
}
