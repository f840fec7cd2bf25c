/*
 * Shows warning boxes through a replaceable handler. When a handler is set it receives every box;
 * otherwise a modal box titled with the executable's base name is shown.
 */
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

} // namespace

QString MessageBoxCaption() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ShowMessageBox(QWidget* pOwner, const QString& text) {
    if (Handler()) {
        Handler()(pOwner, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), text, QMessageBox::Ok, pOwner);
    box.exec();
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    // Returns the previous handler; setting an empty handler brings back the real box.
    return std::exchange(Handler(), std::move(handler));
}
