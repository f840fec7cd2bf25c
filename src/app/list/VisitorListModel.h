#pragma once

#include <QString>

#include <span>
#include <vector>

#include "analyze/HostFilter.h"
#include "analyze/VisitorLogAnalysis.h"
#include "analyze/VisitorSort.h"
#include "app/common/ShownRowsModel.h"

// The rows of the visitor list, one per visitor, five text columns, in file order; sorting and
// filtering change only the positions shown.
class CVisitorListModel : public CShownRowsModel {
    Q_OBJECT
public:
    using CShownRowsModel::CShownRowsModel;

    // New rows, shown in file order and unfiltered.
    void SetRows(std::vector<VisitorRow> rows);
    void DeleteAllItems();

    // Shows only the rows whose host contains text (ASCII letters of either case); "" shows all.
    void SetFilter(const QString& text);

    // The rows of the file.
    std::span<const VisitorRow> Rows() const { return m_rows; }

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
    // The rows of m_sorted that pass the filter.
    RowOrder FilteredOrder() const;

    std::vector<VisitorRow> m_rows;
    CHostIndex m_hosts;
    RowOrder m_sorted; // every row, in the order of the sort
    std::string m_filter;
};

// "48,211 hosts", "1 host".
QString HostCountText(std::size_t count);
