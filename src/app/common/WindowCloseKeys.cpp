/*
 * Gives the window one action of its own carrying both close keys, triggered from anywhere in the
 * window.
 */
#include "app/common/WindowCloseKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void AddWindowCloseKeys(QWidget& window) {
    auto* close = new QAction(&window);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}
