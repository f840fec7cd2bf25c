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
    m_shown = FileOrder(m_rows.size());
    endResetModel();
}

int CVisitsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int CVisitsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CVisitsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= kColumnCount ||
        static_cast<std::size_t>(index.row()) >= m_shown.size())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == static_cast<int>(kVisitStatusColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto cells = VisitCells(m_rows[m_shown[static_cast<std::size_t>(index.row())]]);
    return ToQString(cells[static_cast<std::size_t>(index.column())]);
}

QVariant CVisitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumnCount)
        return {};
    return QString::fromLatin1(kVisitColumnHeadings[section]);
}

void CVisitsModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> previous = m_shown;
    if (column >= 0 && column < kColumnCount) {
        const auto at = static_cast<std::size_t>(column);
        std::vector<std::string_view> cells(m_rows.size());
        std::transform(m_rows.begin(), m_rows.end(), cells.begin(),
                       [at](const VisitRow& row) { return VisitCells(row)[at]; });
        m_shown = SortedCellOrder(cells, KindOf(at),
                                  order == Qt::AscendingOrder ? SortDirection::Ascending
                                                              : SortDirection::Descending);
    } else {
        m_shown = FileOrder(m_rows.size());
    }
    // The selection stays on the same visits.
    std::vector<int> rowOf(m_rows.size());
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        rowOf[m_shown[i]] = static_cast<int>(i);
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << this->index(rowOf[previous[static_cast<std::size_t>(index.row())]],
                             index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList CVisitsModel::RowTexts(int row) const {
    QStringList texts;
    for (int column = 0; column < kColumnCount; ++column)
        texts << data(index(row, column)).toString();
    return texts;
}
