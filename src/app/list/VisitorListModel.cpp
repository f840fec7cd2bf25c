#include "app/list/VisitorListModel.h"

#include <unordered_map>

#include "app/common/NumberText.h"
#include "dialogkit/TextConversion.h"

namespace {

constexpr int kColumnCount = static_cast<int>(kVisitorColumnCount);

Qt::SortOrder ToSortOrder(SortDirection direction) {
    return direction == SortDirection::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}

} // namespace

QString HostCountText(std::size_t count) {
    return count == 1 ? QStringLiteral("1 host")
                      : GroupedNumber(count) + QStringLiteral(" hosts");
}

void CVisitorListModel::SetRows(std::vector<VisitorRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_hosts = CHostIndex(m_rows);
    m_sorted = FileOrder(m_rows.size());
    m_filter.clear();
    m_shown = m_sorted;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    emit RowsReplaced();
}

void CVisitorListModel::DeleteAllItems() {
    SetRows({});
}

void CVisitorListModel::SetFilter(const QString& text) {
    beginResetModel();
    m_filter = text.toStdString();
    ApplyFilter();
    endResetModel();
}

void CVisitorListModel::ApplyFilter() {
    m_shown = m_hosts.RowsContaining(m_sorted, m_filter);
}

void CVisitorListModel::sort(int column, Qt::SortOrder order) {
    if (column >= kColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> rowsBefore;
    rowsBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        rowsBefore.push_back(m_shown[static_cast<std::size_t>(index.row())]);

    m_sorted = column < 0 ? FileOrder(m_rows.size())
                          : SortedRowOrder(m_rows, static_cast<VisitorColumn>(column),
                                           order == Qt::AscendingOrder ? SortDirection::Ascending
                                                                       : SortDirection::Descending);
    ApplyFilter();

    // Only the few rows the view holds on to (the current and selected ones) are looked up.
    std::unordered_map<std::size_t, int> shownAt;
    for (const std::size_t row : rowsBefore)
        shownAt.emplace(row, -1);
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        if (const auto found = shownAt.find(m_shown[i]); found != shownAt.end())
            found->second = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(
            index(shownAt[rowsBefore[static_cast<std::size_t>(i)]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CVisitorListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int CVisitorListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CVisitorListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= kColumnCount ||
        static_cast<std::size_t>(index.row()) >= m_shown.size())
        return {};
    const auto cells = VisitorCells(m_rows[m_shown[static_cast<std::size_t>(index.row())]]);
    return ToQString(cells[static_cast<std::size_t>(index.column())]);
}

QVariant CVisitorListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(kVisitorColumnHeadings[section]);
    case Qt::ToolTipRole:
        return HostCountText(m_rows.size()) +
               QStringLiteral(" in the file; Total Visitors counts their visits");
    case Qt::InitialSortOrderRole:
        return static_cast<int>(
            ToSortOrder(DefaultSortDirection(static_cast<VisitorColumn>(section))));
    default:
        return {};
    }
}
