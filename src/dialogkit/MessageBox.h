#pragma once

#include <QString>

#include <functional>

class QWidget;

// How the program tells the user something: a modal box with an OK button and the warning icon,
// captioned with MessageBoxCaption(). Interface thread only.
void ShowMessageBox(QWidget* pOwner, const QString& text);
// The same with an informative text below the main one and, when details is not empty, a
// "Show Details..." part that holds it.
void ShowMessageBox(QWidget* pOwner, const QString& text, const QString& informativeText,
                    const QString& details);

// Asks with Yes and No buttons in the same presentation; No is the default and what Escape gives.
// True for Yes.
bool AskYesNo(QWidget* pOwner, const QString& question);

// The caption of every message box: the program's name as registered, else the executable's
// file name without its extension.
QString MessageBoxCaption();
void SetMessageBoxCaption(const QString& caption);

// What ShowMessageBox does instead of showing the box (tests record the texts this way);
// an empty handler brings the box back. Returns the handler that was in place.
using MessageBoxHandler = std::function<void(QWidget* pOwner, const QString& text)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
