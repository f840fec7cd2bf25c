#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analyze/HostVisits.h"
#include "app/common/ShownRowsModel.h"

// The rows of a visits window, one per visit, seven text columns. They start in file order;
// sort() orders them by a column, dates as instants and the status as a number, and a column
// of -1 puts them back in file order. Equal keys keep their file order.
class CVisitsModel : public CShownRowsModel {
    Q_OBJECT
public:
    using CShownRowsModel::CShownRowsModel;

    void SetRows(std::vector<VisitRow> rows);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The visits in file order.
    std::span<const VisitRow> Rows() const { return m_rows; }

private:
    std::vector<VisitRow> m_rows; // file order
};
