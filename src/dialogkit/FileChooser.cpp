#include "FileChooser.h"

#include <QFileDialog>

#include <utility>

namespace {

FileChooserHandler& Handler() {
    static FileChooserHandler handler;
    return handler;
}

std::optional<QString> AskUser(QWidget* pOwner, const FileDialogRequest& request) {
    QFileDialog dialog(pOwner);
    dialog.setAcceptMode(request.mode == FileDialogMode::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    // The dialog adds the suffix before it asks about replacing, so its question names the
    // file that will really be written.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.constFirst();
}

} // namespace

std::optional<QString> ChooseFile(QWidget* pOwner, const FileDialogRequest& request) {
    if (Handler())
        return Handler()(pOwner, request);
    return AskUser(pOwner, request);
}

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
