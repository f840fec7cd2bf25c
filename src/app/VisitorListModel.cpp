/*
 * Exposes a flat vector of visitor rows as a read-only table. SetRows replaces all rows inside a
 * model reset, and cell text is produced on demand from each row.
 */
#include "VisitorListModel.h"

#include "dialogkit/TextConversion.h"

namespace {

constexpr int kColumnCount = static_cast<int>(kVisitorColumnCount);

} // namespace

void CVisitorListModel::SetRows(std::vector<VisitorRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CVisitorListModel::DeleteAllItems() {
    SetRows({});
}

int CVisitorListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would mean a child level, which this flat table never has.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CVisitorListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CVisitorListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= kColumnCount ||
        static_cast<std::size_t>(index.row()) >= m_rows.size())
        return {};
    // The row's cells are formed anew on every request; only display text is served, and other
    // roles get an empty value.
    const auto cells = VisitorCells(m_rows[static_cast<std::size_t>(index.row())]);
    return ToQString(cells[static_cast<std::size_t>(index.column())]);
}

QVariant CVisitorListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumnCount)
        return {};
    return QString::fromLatin1(kVisitorColumnHeadings[section]);
}
