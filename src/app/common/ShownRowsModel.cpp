/*
 * Keeps a list of file positions as the shown rows and, when that list is replaced, moves the
 * views' persistent indexes so that each follows the file row it pointed at.
 */
#include "app/common/ShownRowsModel.h"

#include <unordered_map>
#include <utility>

int CShownRowsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

std::optional<std::size_t> CShownRowsModel::FilePosition(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_shown.size())
        return std::nullopt;
    return m_shown[static_cast<std::size_t>(index.row())];
}

void CShownRowsModel::ShowInOrder(RowOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> positionsBefore;
    positionsBefore.reserve(static_cast<std::size_t>(before.size()));
    // Read under the old order, before m_shown is replaced.
    for (const QModelIndex& index : before)
        positionsBefore.push_back(m_shown[static_cast<std::size_t>(index.row())]);

    m_shown = std::move(order);

    // Only the few rows the view holds on to (the current and selected ones) are looked up.
    std::unordered_map<std::size_t, int> shownAt;
    // A position missing from the new order keeps -1, which index() turns into an invalid index.
    for (const std::size_t position : positionsBefore)
        shownAt.emplace(position, -1);
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        if (const auto found = shownAt.find(m_shown[i]); found != shownAt.end())
            found->second = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(
            index(shownAt[positionsBefore[static_cast<std::size_t>(i)]], before[i].column()));
    changePersistentIndexList(before, after);
    // Ends the change begun above; the sort hint tells the views that only the row order changed.
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

SortDirection ToSortDirection(Qt::SortOrder order) {
    return order == Qt::AscendingOrder ? SortDirection::Ascending : SortDirection::Descending;
}

Qt::SortOrder ToSortOrder(SortDirection direction) {
    return direction == SortDirection::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
}
