/*
 * Shows warnings and questions captioned by MessageBoxCaption. Only ShowMessageBox consults the
 * installed handler, and it hands the handler just the main text; AskYesNo and CQuestionBox show a
 * real box regardless of it. The handler and the caption sit in function-local statics. A
 * CQuestionBox gets its buttons at construction. Ask runs it modally and takes the answer from its
 * finished signal, while Withdraw ends it rejected, and m_state lets only the first of the two
 * count.
 */
#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QString& Caption() {
    static QString caption;
    return caption;
}

} // namespace

QString MessageBoxCaption() {
    if (!Caption().isEmpty())
        return Caption();
    // With no caption set, an executable named "tool.bin" gives "tool".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetMessageBoxCaption(const QString& caption) {
    Caption() = caption;
}

void ShowMessageBox(QWidget* pOwner, const QString& text) {
    ShowMessageBox(pOwner, text, {}, {});
}

void ShowMessageBox(QWidget* pOwner, const QString& text, const QString& informativeText,
                    const QString& details) {
    if (Handler()) {
        Handler()(pOwner, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), text, QMessageBox::Ok, pOwner);
    // The texts name files and quote what the files hold; "<html>" in them is not markup.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(informativeText);
    box.setDetailedText(details);
    box.exec();
}

bool AskYesNo(QWidget* pOwner, const QString& question) {
    return QMessageBox::warning(pOwner, MessageBoxCaption(), question,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

CQuestionBox::CQuestionBox(QWidget* pOwner, const QString& question, const QString& informativeText,
                           const QStringList& answers)
    : m_box(QMessageBox::Warning, MessageBoxCaption(), question, QMessageBox::NoButton, pOwner) {
    m_box.setInformativeText(informativeText);
    // Every answer but the last is an ActionRole button and the last is the RejectRole one, so for
    // {"Retry", "Stop"} Escape yields 1.
    for (qsizetype i = 0; i < answers.size(); ++i)
        m_answers << m_box.addButton(answers[i], i + 1 < answers.size() ? QMessageBox::ActionRole
                                                                        : QMessageBox::RejectRole);
    if (!m_answers.isEmpty()) {
        m_box.setDefaultButton(qobject_cast<QPushButton*>(m_answers.last()));
        m_box.setEscapeButton(m_answers.last());
    }
}

std::optional<int> CQuestionBox::Ask(const std::function<void(int)>& answered) {
    std::optional<int> answer;
    // The box is finished as the answer is clicked, while exec's loop may still deliver
    // whatever else is pending before it returns.
    const QMetaObject::Connection connection = QObject::connect(&m_box, &QDialog::finished, [&] {
        // After Withdraw the state is already Withdrawn, so the finished signal that its done call
        // emits leaves answer empty.
        if (m_state != State::Open)
            return;
        m_state = State::Answered;
        // Closed without a button of its own (rejected by the system): the last answer.
        const auto position = m_answers.indexOf(m_box.clickedButton());
        answer = static_cast<int>(position >= 0 ? position : m_answers.size() - 1);
        if (answered)
            answered(*answer);
    });
    // A question withdrawn before Ask is never shown.
    if (m_state == State::Open)
        m_box.exec();
    // The lambda captures answer by reference, so it must not run after this call returns.
    QObject::disconnect(connection);
    return answer;
}

void CQuestionBox::Withdraw() {
    if (m_state != State::Open)
        return;
    m_state = State::Withdrawn;
    m_box.done(QDialog::Rejected);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
