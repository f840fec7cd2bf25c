/*
 * Table model of a visits window. Each row's first kVisitColumnCount cells come from the visit
 * itself and the rest from the class table, and shown rows map to file positions through the base
 * class's shown order. SetRows replaces both sets and goes back to file order inside one model
 * reset. sort collects a column's texts in file order and hands them to a sorter whose result
 * becomes the new shown order.
 */
#include "app/visits/VisitsModel.h"

#include <string_view>

#include "analyze/TabSeparatedText.h"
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

void CVisitsModel::SetRows(std::vector<VisitRow> rows, VisitClassTable classes) {
    beginResetModel();
    m_rows = std::move(rows);
    m_classes = std::move(classes);
    ResetShownOrder(FileOrder(m_rows.size()));
    endResetModel();
}

// Columns below kVisitColumnCount index the visit's own cells, and later ones index the class row,
// so column kVisitColumnCount is the class table's first heading; position must be a file position
// with a class row whenever such a column is asked for.
std::string_view CVisitsModel::Cell(std::size_t position, std::size_t column) const {
    if (column < kVisitColumnCount)
        return VisitCells(m_rows[position])[column];
    return m_classes.rows[position][column - kVisitColumnCount];
}

std::string CVisitsModel::TabText(std::span<const std::size_t> order, bool withHeadings) const {
    return VisitTabText(m_rows, order, withHeadings, m_classes.headings, m_classes.rows);
}

int CVisitsModel::columnCount(const QModelIndex& parent) const {
    // Child indexes have no columns; the class columns count only as far as the class table has
    // headings, so none after SetRows with an empty table.
    return parent.isValid() ? 0 : kColumnCount + static_cast<int>(m_classes.headings.size());
}

QVariant CVisitsModel::data(const QModelIndex& index, int role) const {
    const std::optional<std::size_t> position = FilePosition(index);
    // Rejects indexes with no file row behind them and columns beyond the current count.
    if (!position || index.column() >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == static_cast<int>(kVisitStatusColumn))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return ToQString(Cell(*position, static_cast<std::size_t>(index.column())));
}

QVariant CVisitsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return {};
    return QString::fromLatin1(
        section < kColumnCount
            ? kVisitColumnHeadings[section]
            : m_classes.headings[static_cast<std::size_t>(section - kColumnCount)]);
}

void CVisitsModel::sort(int column, Qt::SortOrder order) {
    // An out-of-range column, such as the -1 of a cleared sort indicator, restores file order.
    if (column < 0 || column >= columnCount()) {
        ShowInOrder(FileOrder(m_rows.size()));
        return;
    }
    const auto at = static_cast<std::size_t>(column);
    // Entry position holds the text of file position position, so the sorter's result is a
    // sequence of file positions.
    std::vector<std::string_view> cells(m_rows.size());
    for (std::size_t position = 0; position < m_rows.size(); ++position)
        cells[position] = Cell(position, at);
    ShowInOrder(SortedCellOrder(cells, KindOf(at), ToSortDirection(order)));
}
