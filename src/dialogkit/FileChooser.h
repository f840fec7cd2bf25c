#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Whether the chooser picks a file to read, one or more files to read, or a file to write.
enum class FileDialogMode { Open, OpenMany, Save };

// What a command asks the file chooser for.
struct FileDialogRequest {
    FileDialogMode mode;
    QString filter; // Qt's notation: "Xml Files (*.xml)"
    // Added (with a dot) by the chooser to a name typed without one; empty for none.
    QString defaultSuffix;
    // The folder the chooser opens in; empty for Qt's choice.
    QString startFolder;
    // The name the chooser offers in startFolder for a file to write; empty for none.
    QString proposedName = {};
};

// Asks the user for a file: its full path, or nothing when the chooser is cancelled. The name
// returned is final: the chooser has added the default suffix, and for a file to write it has
// asked before replacing the file of that name.
std::optional<QString> ChooseFile(QWidget* pOwner, const FileDialogRequest& request);
// The same for OpenMany: the chosen files' full paths, in the order the chooser gives them.
std::optional<QStringList> ChooseFiles(QWidget* pOwner, const FileDialogRequest& request);

// What the chooser asks instead of the user (tests answer the request this way); an empty
// handler brings the chooser back. Returns the handler that was in place.
using FileChooserHandler =
    std::function<std::optional<QStringList>(QWidget* pOwner, const FileDialogRequest& request)>;
FileChooserHandler SetFileChooserHandler(FileChooserHandler handler);
