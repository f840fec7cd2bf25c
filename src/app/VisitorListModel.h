#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "analyze/VisitorLogAnalysis.h"

// The rows of the visitor list, one per visitor in file order, five text columns. The rows
// live in a plain vector, so half a million of them are shown at once and scroll smoothly.
class CVisitorListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<VisitorRow> rows);
    void DeleteAllItems();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<VisitorRow> m_rows;
};
