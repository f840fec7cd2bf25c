#include "MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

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

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
