#include "FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

#include "dialogkit/MessageBox.h"

namespace {

FileChooserHandler& Handler() {
    static FileChooserHandler handler;
    return handler;
}

bool ConfirmReplace(QWidget* pOwner, const QString& path) {
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(path));
    return AskYesNo(pOwner, question);
}

std::optional<QString> RunFileDialog(QWidget* pOwner, const FileDialogRequest& request) {
    const bool save = request.mode == FileDialogMode::Save;
    QFileDialog dialog(pOwner);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    // The dialog's own question would name the file as typed, before the default extension is
    // added; the one below names the file that will really be overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            continue;
        const QString path = WithDefaultExtension(files.constFirst(), request.defaultExtension);
        if (!save || !QFileInfo::exists(path) || ConfirmReplace(&dialog, path))
            return path;
        // Declined: the user picks another name.
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> ChooseFile(QWidget* pOwner, const FileDialogRequest& request) {
    if (Handler())
        return Handler()(pOwner, request);
    return RunFileDialog(pOwner, request);
}

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

QString WithDefaultExtension(const QString& path, const QString& extension) {
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}
