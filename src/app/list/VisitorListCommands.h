#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class CListFilterBar;
class CVisitorListModel;
class QMenu;
class QPoint;
class QTableView;
class QWidget;

// What the visitor list offers beyond showing rows: a click on a heading sorts by its column
// (a second click reverses), "Sort by file order" on the heading's menu; Ctrl+F, or typing
// while the list has the focus, opens a filter on the hosts, which keeps the selected host
// selected wherever it shows it; the list's menu, or Ctrl+C for the first, copies the selected
// row or every shown row and exports the shown rows as CSV; Hide Robots on it hides the
// visitors that are robots in all their visits, and the filter's count says how many.
class CVisitorListCommands : public QObject {
    Q_OBJECT
public:
    // pOwner is the window the list is in, which owns the boxes and the file chooser;
    // listedLog gives the path of the visitor log the list shows: Export as CSV offers a name
    // beside it ("visitors.csv" for visitors.xml).
    CVisitorListCommands(QTableView* pList, CVisitorListModel* pModel, QWidget* pOwner,
                         std::function<QString()> listedLog);

    // The list's context menu: the window's own entries first, then Copy, Copy All, Export as
    // CSV..., Hide Robots.
    std::unique_ptr<QMenu> CreateListMenu();
    // addEntries puts the window's own entries at the top of every list menu.
    void SetWindowEntries(std::function<void(QMenu&)> addEntries);
    // The heading's context menu: Sort by file order.
    std::unique_ptr<QMenu> CreateHeadingMenu();

    void OpenFilter(const QString& text);
    // Shows every row again, with the chosen host selected and in sight.
    void CloseFilter();
    // The selected row, its cells separated by tabs.
    void CopySelectedRow();
    // The headings and every shown row.
    void CopyAllRows();
    // The shown rows, through the file chooser, in the command line's CSV form.
    void ExportCsv();
    void SortByFileOrder();
    // Hides the robots, or shows them again; the filter bar shows while they are hidden, to
    // say so.
    void HideRobots(bool bHide);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ApplyFilter(const QString& text);
    void UpdateCount();
    std::optional<std::size_t> SelectedFilePosition() const;
    // Selects the chosen host and scrolls to it, when it is shown.
    void ShowChosenRow();

    QTableView* m_list;
    CVisitorListModel* m_model;
    QWidget* m_owner;
    std::function<QString()> m_listedLog;
    CListFilterBar* m_filterBar;
    std::function<void(QMenu&)> m_addWindowEntries;
    // The file position of the host last selected by the user, which a filter may hide for a
    // while; none once the user clears the selection or new rows come.
    std::optional<std::size_t> m_chosenRow;
};
