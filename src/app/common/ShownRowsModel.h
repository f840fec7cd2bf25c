#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <optional>
#include <span>

#include "analyze/VisitorSort.h"

// A table whose rows stay in file order in the model's own storage while the view shows them at
// a list of positions: sorting and filtering change only that list, so even half a million rows
// are reordered without copying one. The visitor list and the visits window are both such tables.
class CShownRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The positions in file order of the rows shown, in the order shown.
    std::span<const std::size_t> ShownOrder() const { return m_shown; }

    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    // The file position of the row index shows; nothing for an index outside the shown rows.
    std::optional<std::size_t> FilePosition(const QModelIndex& index) const;

    // Shows the rows at the positions of order, telling the views, whose selection and current
    // row follow their rows; a row no longer shown loses its place in them.
    void ShowInOrder(RowOrder order);
    // Shows order at once, as part of a model reset, where nothing is to follow.
    void ResetShownOrder(RowOrder order) { m_shown = std::move(order); }

private:
    RowOrder m_shown;
};

// Qt's sort order as the core's direction, and back.
SortDirection ToSortDirection(Qt::SortOrder order);
Qt::SortOrder ToSortOrder(SortDirection direction);
