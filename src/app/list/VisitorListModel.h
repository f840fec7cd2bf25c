#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <span>
#include <vector>

#include "analyze/HostFilter.h"
#include "analyze/VisitorLogAnalysis.h"
#include "analyze/VisitorSort.h"

// The rows of the visitor list, one per visitor, five text columns. The rows live in a plain
// vector and stay in file order; sorting and filtering only change the list of positions that
// is shown, so half a million rows are sorted, filtered and scrolled without copying one.
class CVisitorListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // New rows, shown in file order and unfiltered.
    void SetRows(std::vector<VisitorRow> rows);
    void DeleteAllItems();

    // Shows only the rows whose host contains text (ASCII letters of either case); "" shows all.
    void SetFilter(const QString& text);

    // The rows of the file, and the positions of those shown, in the order shown.
    std::span<const VisitorRow> Rows() const { return m_rows; }
    std::span<const std::size_t> ShownOrder() const { return m_shown; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings; as their tooltip, the number of hosts in the file, which "Total Visitors"
    // (a count of visits) is easily taken for.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // A column below 0 brings back file order. The selection follows its rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // SetRows has put new rows in place of the old ones.
    void RowsReplaced();

private:
    // m_shown from m_sorted and the filter.
    void ApplyFilter();

    std::vector<VisitorRow> m_rows;
    CHostIndex m_hosts;
    RowOrder m_sorted; // every row, in the order of the sort
    RowOrder m_shown;  // the rows of m_sorted that pass the filter
    std::string m_filter;
};

// "48,211 hosts", "1 host".
QString HostCountText(std::size_t count);
