#pragma once

#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;

// The Copy command of a table of rows, alike in every window: Ctrl+C while the table has the
// focus, and the entry of the table's menu, which shows that key. copy puts the selected row on
// the clipboard.
void AddCopyKey(QAbstractItemView& table, std::function<void()> copy);
QAction* AddCopyEntry(QMenu& menu, std::function<void()> copy);
