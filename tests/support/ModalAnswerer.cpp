/*
 * Polls every 10 ms for the active modal window, records it, lets the callback act, then answers
 * it.
 */
#include "ModalAnswerer.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(std::function<void(QWidget*)> onShown)
    : m_onShown(std::move(onShown)) {
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    m_timer.start(10);
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window left open is skipped on every later poll, so it is recorded only once.
    if (!modal || !modal->isVisible() || m_leftOpen.contains(modal))
        return;
    SeenWindow window;
    window.className = QString::fromLatin1(modal->metaObject()->className());
    window.title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        window.text = box->text();
        window.informativeText = box->informativeText();
        window.detailedText = box->detailedText();
        window.icon = box->icon();
        window.buttons = box->standardButtons();
    }
    seen << window;
    if (m_onShown)
        m_onShown(modal);
    // onShown may have closed the window or marked it to stay.
    if (!modal->isVisible() || m_leftOpen.contains(modal))
        return;
    // OK on a message box, else a child button named IDOK, else reject a dialog, else close it.
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Ok))
        box->button(QMessageBox::Ok)->click();
    else if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("IDOK")))
        ok->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

QStringList ModalAnswerer::Texts() const {
    QStringList texts;
    // Windows that are not message boxes add empty texts.
    for (const SeenWindow& window : seen)
        texts << window.text;
    return texts;
}
