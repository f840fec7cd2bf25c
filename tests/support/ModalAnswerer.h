#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// What one modal window looked like when it was answered.
struct SeenWindow {
    QString className;
    QString title;
    QString text; // a message box's text
    QString informativeText;
    QString detailedText; // what "Show Details..." shows
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers every modal window that appears while it lives (OK for message boxes, the IDOK
// button or Escape for dialogs) and writes down what it saw, so that no test can hang on a box.
// onShown runs first, while the window is still up; a window it closes is not answered again.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> onShown = {});

    QList<SeenWindow> seen;
    // The texts of the message boxes seen, in order.
    QStringList Texts() const;
    // For onShown: the window stays up, unanswered, until the program closes it (a question it
    // withdraws); it is seen once.
    void LeaveOpen(QWidget* modal) { m_leftOpen << modal; }

private:
    void Poll();

    std::function<void(QWidget*)> m_onShown;
    QList<QPointer<QWidget>> m_leftOpen;
    QTimer m_timer;
};
