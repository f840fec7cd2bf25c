#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Whether the chooser picks a file to read or a file to write.
enum class FileDialogMode { Open, Save };

// What a command asks the file chooser for.
struct FileDialogRequest {
    FileDialogMode mode;
    QString filter; // Qt's notation: "Xml Files (*.xml)"
    // Appended (with a dot) to a chosen name that has no extension; empty for none.
    QString defaultExtension;
};

// Lets the user pick a file; the full path, with the default extension applied, or nothing when
// the dialog is cancelled. Before a file to write is taken, the user is asked whether an
// existing file of the name that will really be written may be replaced.
std::optional<QString> ChooseFile(QWidget* pOwner, const FileDialogRequest& request);

// What ChooseFile does instead of showing the dialog (tests answer the request this way); an
// empty handler brings the dialog back. Returns the handler that was in place.
using FileChooserHandler =
    std::function<std::optional<QString>(QWidget* pOwner, const FileDialogRequest& request)>;
FileChooserHandler SetFileChooserHandler(FileChooserHandler handler);

// The path with "." and the extension appended when its file name has no extension; unchanged
// when it has one or when the extension is empty.
QString WithDefaultExtension(const QString& path, const QString& extension);
