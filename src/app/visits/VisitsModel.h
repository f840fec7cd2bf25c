#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "analyze/HostVisits.h"
#include "app/common/ShownRowsModel.h"
#include "app/visits/VisitClassCells.h"

// The rows of a visits window, one per visit, seven text columns and the classes' after them. They
// start in file order; sort() orders them by a column, dates as instants and the status as a
// number, and a column of -1 puts them back in file order. Equal keys keep their file order.
class CVisitsModel : public CShownRowsModel {
    Q_OBJECT
public:
    using CShownRowsModel::CShownRowsModel;

    // classes has a row for each of rows, or none at all.
    void SetRows(std::vector<VisitRow> rows, VisitClassTable classes = {});

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The visits in file order.
    std::span<const VisitRow> Rows() const { return m_rows; }
    // The rows at the positions of order as tab-separated text, every column as shown.
    std::string TabText(std::span<const std::size_t> order, bool withHeadings) const;

private:
    // The text of a cell of the row at a file position; column counts all columns.
    std::string_view Cell(std::size_t position, std::size_t column) const;

    std::vector<VisitRow> m_rows; // file order
    VisitClassTable m_classes;
};
