#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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

// A question whose answers the caller words, in the same presentation; the last answer is the
// default, and what Escape and the close box give. While it is open, its owner may withdraw it
// because what it asks about has ended: it then closes unanswered.
class CQuestionBox {
public:
    CQuestionBox(QWidget* pOwner, const QString& question, const QString& informativeText,
                 const QStringList& answers);

    // Shows the question until it is answered or withdrawn: the position in answers of the
    // answer given, nothing when withdrawn. answered runs with that position as the answer is
    // given, before this returns and before anything else is delivered, so that what the answer
    // sets off cannot be overtaken by the events that were waiting behind it.
    std::optional<int> Ask(const std::function<void(int)>& answered = {});
    // Closes the question unanswered; nothing once it has an answer.
    void Withdraw();

private:
    QMessageBox m_box;
    QList<QAbstractButton*> m_answers;
    enum class State { Open, Answered, Withdrawn } m_state = State::Open;
};

// The caption of every message box: the program's name as registered, else the executable's
// file name without its extension.
QString MessageBoxCaption();
void SetMessageBoxCaption(const QString& caption);

// What ShowMessageBox does instead of showing the box (tests record the texts this way);
// an empty handler brings the box back. Returns the handler that was in place.
using MessageBoxHandler = std::function<void(QWidget* pOwner, const QString& text)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
