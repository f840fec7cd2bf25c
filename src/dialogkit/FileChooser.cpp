/*
 * Answers a file request either through a handler the program installs or through a modal
 * QFileDialog set up from the request. ChooseFile keeps only the first path of ChooseFiles'
 * answer. The handler lives in a function-local static, which stays empty until
 * SetFileChooserHandler swaps one in and returns the previous one.
 */
#include "FileChooser.h"

#include <QFileDialog>

#include <utility>

namespace {

FileChooserHandler& Handler() {
    static FileChooserHandler handler;
    return handler;
}

std::optional<QStringList> AskUser(QWidget* pOwner, const FileDialogRequest& request) {
    QFileDialog dialog(pOwner);
    dialog.setAcceptMode(request.mode == FileDialogMode::Save ? QFileDialog::AcceptSave
                                                              : QFileDialog::AcceptOpen);
    // Only OpenMany allows several files; Open and Save take a single name.
    dialog.setFileMode(request.mode == FileDialogMode::OpenMany ? QFileDialog::ExistingFiles
                                                                : QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    // The dialog adds the suffix before it asks about replacing, so its question names the
    // file that will really be written.
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

} // namespace

std::optional<QStringList> ChooseFiles(QWidget* pOwner, const FileDialogRequest& request) {
    // A non-empty handler replaces the dialog entirely, so the request never reaches Qt.
    std::optional<QStringList> files =
        Handler() ? Handler()(pOwner, request) : AskUser(pOwner, request);
    // An empty list from a handler counts as a cancel, which lets ChooseFile call constFirst
    // without a check.
    if (files && files->isEmpty())
        return std::nullopt;
    return files;
}

std::optional<QString> ChooseFile(QWidget* pOwner, const FileDialogRequest& request) {
    std::optional<QStringList> files = ChooseFiles(pOwner, request);
    if (!files)
        return std::nullopt;
    return files->constFirst();
}

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
