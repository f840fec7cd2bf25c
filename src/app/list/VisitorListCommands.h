#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class CListFilterBar;
class CVisitorListModel;
class QMenu;
class QPoint;
class QTableView;
class QWidget;

// What the visitor list offers beyond showing rows: a click on a heading sorts by its column
// (a second click reverses), "Sort by file order" on the heading's menu; Ctrl+F, or typing
// while the list has the focus, opens a filter on the hosts; the list's menu copies the
// selected row or every shown row and exports the shown rows as CSV.
class CVisitorListCommands : public QObject {
    Q_OBJECT
public:
    // pOwner is the window the list is in, which owns the boxes and the file chooser;
    // exportFolder gives the folder the CSV file chooser opens in.
    CVisitorListCommands(QTableView* pList, CVisitorListModel* pModel, QWidget* pOwner,
                         std::function<QString()> exportFolder);

    // The list's context menu: the window's own entries first, then Copy, Copy All, Export as
    // CSV....
    std::unique_ptr<QMenu> CreateListMenu();
    // addEntries puts the window's own entries at the top of every list menu.
    void SetWindowEntries(std::function<void(QMenu&)> addEntries);
    // listedLog gives the path of the visitor log the list shows: Export as CSV then offers a
    // name beside it ("visitors.csv" for visitors.xml) instead of none in the export folder.
    void SetListedLog(std::function<QString()> listedLog);
    // The heading's context menu: Sort by file order.
    std::unique_ptr<QMenu> CreateHeadingMenu();

    void OpenFilter(const QString& text);
    void CloseFilter();
    // The selected row, its cells separated by tabs.
    void CopySelectedRow();
    // The headings and every shown row.
    void CopyAllRows();
    // The shown rows, through the file chooser, in the command line's CSV form.
    void ExportCsv();
    void SortByFileOrder();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ApplyFilter(const QString& text);
    void UpdateCount();

    QTableView* m_list;
    CVisitorListModel* m_model;
    QWidget* m_owner;
    std::function<QString()> m_exportFolder;
    std::function<QString()> m_listedLog;
    CListFilterBar* m_filterBar;
    std::function<void(QMenu&)> m_addWindowEntries;
};
