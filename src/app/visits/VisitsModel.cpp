#include "app/visits/VisitsModel.h"

#include <algorithm>
#include <string_view>

#include "analyze/VisitorSort.h"
#include "dialogkit/TextConversion.h"

namespace {

constexpr int kColumnCount = static_cast<int>(kVisitColumnCount);

// How each column's cells sort: dates by their instant, the status by its number.
CellKind KindOf(std::size_t column) {
    if (column == kVisitDateColumn)
        return CellKind::Instant;
    return column == kVisitStatusColumn ? CellKind::Number : CellKind::Text;
}

} // namespace

void CVisitsModel::SetRows(std::vector<VisitRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    ResetShownOrder(FileOrder(m_rows.size()));
    endResetModel();
}

int CVisitsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CVisitsModel::data(const QModelIndex& index, int role) const {
    const std::optional<std::size_t> position = FilePosition(index);
    if (!position || index.column() >= kColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == static_cast<int>(kVisitStatusColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto cells = VisitCells(m_rows[*position]);
    return ToQString(cells[static_cast<std::size_t>(index.column())]);
}

QVariant CVisitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumnCount)
        return {};
    return QString::fromLatin1(kVisitColumnHeadings[section]);
}

void CVisitsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumnCount) {
        ShowInOrder(FileOrder(m_rows.size()));
        return;
    }
    const auto at = static_cast<std::size_t>(column);
    std::vector<std::string_view> cells(m_rows.size());
    std::transform(m_rows.begin(), m_rows.end(), cells.begin(),
                   [at](const VisitRow& row) { return VisitCells(row)[at]; });
    ShowInOrder(SortedCellOrder(cells, KindOf(at), ToSortDirection(order)));
}
