/*
 * Keeps the visitor rows in file order and builds the positions to show in two layers: m_sorted
 * holds every row in the sort's order, and FilteredOrder keeps those whose host contains the
 * filter text, dropping robots while they are hidden. SetRows, SetFilter and SetHideRobots reset
 * the whole model around the new shown order, while sort passes it to ShowInOrder. data maps a
 * shown index back to a file position and reads that row's cells, so rows are never copied or
 * reordered.
 */
#include "app/list/VisitorListModel.h"

#include "app/common/NumberText.h"
#include "dialogkit/TextConversion.h"

namespace {

constexpr int kColumnCount = static_cast<int>(kVisitorColumnCount);

} // namespace

QString HostCountText(std::size_t count) {
    return count == 1 ? QStringLiteral("1 host") : GroupedNumber(count) + QStringLiteral(" hosts");
}

QString HiddenRobotsText(std::size_t count) {
    return count == 1 ? QStringLiteral("1 robot hidden")
                      : GroupedNumber(count) + QStringLiteral(" robots hidden");
}

// Everything derived from the old rows is rebuilt here: the host index, the sort, the filter text
// and Hide Robots are all reset before the shown order is computed again.
void CVisitorListModel::SetRows(CVisitorRows rows, std::vector<RobotVerdict> verdicts) {
    beginResetModel();
    m_rows = std::move(rows);
    m_verdicts = std::move(verdicts);
    // A verdict list of the wrong length is dropped. For example, 3 rows with 2 verdicts leave
    // none, so SetHideRobots refuses to hide and FilteredOrder never reads m_verdicts past its
    // end.
    if (m_verdicts.size() != m_rows.size())
        m_verdicts.clear();
    m_bHideRobots = false;
    m_hosts = CHostIndex(m_rows);
    m_sorted = FileOrder(m_rows.size());
    m_filter.clear();
    ResetShownOrder(m_sorted);
    endResetModel();
    // The header tooltip counts the rows of the file, so the header is told that it changed along
    // with the rows.
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
    emit RowsReplaced();
}

void CVisitorListModel::DeleteAllItems() {
    // No rows and no verdicts, through the same reset as any new rows.
    SetRows({});
}

void CVisitorListModel::SetFilter(const QString& text) {
    beginResetModel();
    m_filter = text.toStdString();
    ResetShownOrder(FilteredOrder());
    endResetModel();
}

void CVisitorListModel::SetHideRobots(bool bHide) {
    beginResetModel();
    // Hiding takes effect only when verdicts are known; without them every row stays shown and
    // HidesRobots answers false.
    m_bHideRobots = bHide && !m_verdicts.empty();
    ResetShownOrder(FilteredOrder());
    endResetModel();
}

RowOrder CVisitorListModel::FilteredOrder() const {
    RowOrder order = m_hosts.RowsContaining(m_sorted, m_filter);
    // Reset on every call, so the count always matches the last order computed. It counts only
    // robots that passed the host filter.
    m_hiddenRobots = 0;
    if (!m_bHideRobots)
        return order;
    // Only a Yes verdict hides a row. For example, if the filter keeps 5 rows and 2 of them are
    // Yes, 3 are shown and m_hiddenRobots is 2.
    std::erase_if(order, [this](std::size_t row) {
        const bool robot = m_verdicts[row] == RobotVerdict::Yes;
        m_hiddenRobots += robot ? 1 : 0;
        return robot;
    });
    return order;
}

void CVisitorListModel::sort(int column, Qt::SortOrder order) {
    // Columns past the last are ignored and leave the current order.
    if (column >= kColumnCount)
        return;
    m_sorted = column < 0 ? FileOrder(m_rows.size())
                          : SortedRowOrder(m_rows, static_cast<VisitorColumn>(column),
                                           ToSortDirection(order));
    // The filter and Hide Robots are applied again to the new order, so a sort keeps both.
    ShowInOrder(FilteredOrder());
}

int CVisitorListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CVisitorListModel::data(const QModelIndex& index, int role) const {
    const std::optional<std::size_t> position = FilePosition(index);
    // Only display text is given, and nothing for an index that FilePosition cannot map to a row.
    if (role != Qt::DisplayRole || !position || index.column() >= kColumnCount)
        return {};
    const auto cells = VisitorCells(m_rows[*position]);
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
    // The direction in which a first click sorts each column is that column's default.
    case Qt::InitialSortOrderRole:
        return static_cast<int>(
            ToSortOrder(DefaultSortDirection(static_cast<VisitorColumn>(section))));
    default:
        return {};
    }
}
