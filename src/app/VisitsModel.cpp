/*
 * Presents visit rows as a sortable table without moving the rows themselves: m_rows keeps file
 * order, and m_shown maps each displayed row to its index in m_rows. SetRows resets m_shown to the
 * identity and data reads through it. sort rebuilds m_shown from per-column keys, then remaps
 * persistent indexes so that selections follow their visits.
 */
#include "VisitsModel.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>
#include <variant>

#include "convert/LocalTime.h"
#include "dialogkit/TextConversion.h"

namespace {

constexpr int kColumnCount = static_cast<int>(kVisitColumnCount);

// Accepts only text that is wholly a base-ten integer in int64 range: "404" gives 404, while "",
// "40x" or an overflowing number give nullopt.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// What a cell sorts by: a date by its instant and a status by its number; a cell that is
// neither (a hand-edited file) comes after those, by its text.
using SortKey = std::variant<std::int64_t, std::string_view>;

// std::variant compares the alternative's index first, so every number key sorts before every text
// key in ascending order, and texts compare with each other character by character.
SortKey KeyOf(const VisitRow& row, std::size_t column) {
    const std::string_view text = VisitCells(row)[column];
    std::optional<std::int64_t> number;
    // Only the date and status columns try a number; every other column sorts by its text.
    if (column == kVisitDateColumn)
        number = LogInstant(text);
    else if (column == kVisitStatusColumn)
        number = WholeNumber(text);
    if (number)
        return *number;
    return text;
}

} // namespace

void CVisitsModel::SetRows(std::vector<VisitRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_shown.resize(m_rows.size());
    std::iota(m_shown.begin(), m_shown.end(), std::size_t{0});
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
    // Status cells are right-aligned; the alignment role is answered before the display-only check
    // below.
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
    // Starts from file order, so a column outside the table, such as -1 for no sort, shows the
    // rows unsorted.
    std::iota(m_shown.begin(), m_shown.end(), std::size_t{0});
    if (column >= 0 && column < kColumnCount) {
        std::vector<SortKey> keys;
        keys.reserve(m_rows.size());
        for (const VisitRow& row : m_rows)
            keys.push_back(KeyOf(row, static_cast<std::size_t>(column)));
        // The stable sort keeps file order among equal keys; descending swaps the operands rather
        // than negating the result, which keeps that stability.
        std::stable_sort(m_shown.begin(), m_shown.end(), [&](std::size_t a, std::size_t b) {
            return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[b] < keys[a];
        });
    }
    // The selection stays on the same visits.
    std::vector<int> rowOf(m_rows.size());
    // rowOf inverts m_shown: for each visit it holds the visit's new displayed row.
    for (std::size_t i = 0; i < m_shown.size(); ++i)
        rowOf[m_shown[i]] = static_cast<int>(i);
    QModelIndexList after;
    // Each persistent index goes from old row to visit through previous, then to new row through
    // rowOf. For example, previous {2,0,1} and new m_shown {0,1,2} move row 0 (visit 2) to row 2.
    for (const QModelIndex& index : before)
        after << this->index(rowOf[previous[static_cast<std::size_t>(index.row())]],
                             index.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Collects a displayed row's texts in column order, reading them through data.
QStringList CVisitsModel::RowTexts(int row) const {
    QStringList texts;
    for (int column = 0; column < kColumnCount; ++column)
        texts << data(index(row, column)).toString();
    return texts;
}
