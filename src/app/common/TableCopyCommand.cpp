#include "app/common/TableCopyCommand.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <utility>

namespace {

QAction* CreateCopyAction(QObject* parent, std::function<void()> copy) {
    auto* action = new QAction(QStringLiteral("&Copy"), parent);
    action->setShortcut(QKeySequence::Copy);
    // A table left to itself copies only the current cell's text.
    action->setShortcutContext(Qt::WidgetShortcut);
    // Some platforms leave keys out of context menus, where this one is to be learnt.
    action->setShortcutVisibleInContextMenu(true);
    QObject::connect(action, &QAction::triggered, parent, std::move(copy));
    return action;
}

} // namespace

void AddCopyKey(QAbstractItemView& table, std::function<void()> copy) {
    table.addAction(CreateCopyAction(&table, std::move(copy)));
}

QAction* AddCopyEntry(QMenu& menu, std::function<void()> copy) {
    QAction* action = CreateCopyAction(&menu, std::move(copy));
    menu.addAction(action);
    return action;
}
