#pragma once

#include <QString>

#include <span>
#include <vector>

#include "analyze/HostFilter.h"
#include "analyze/VisitorLogAnalysis.h"
#include "analyze/VisitorSort.h"
#include "app/common/ShownRowsModel.h"

// The rows of the visitor list, one per visitor, five text columns, in file order; sorting and
// filtering change only the positions shown.
class CVisitorListModel : public CShownRowsModel {
    Q_OBJECT
public:
    using CShownRowsModel::CShownRowsModel;

    // New rows, shown in file order and unfiltered, with robots shown; verdicts has one for
    // each row, or none when robots cannot be told.
    void SetRows(CVisitorRows rows, std::vector<RobotVerdict> verdicts = {});
    void DeleteAllItems();

    // Shows only the rows whose host contains text (ASCII letters of either case); "" shows all.
    void SetFilter(const QString& text);

    // Hides the rows whose visitor is a robot in all of its visits (mixed ones stay), or shows
    // them again.
    void SetHideRobots(bool bHide);
    bool HidesRobots() const { return m_bHideRobots; }
    // Whether the rows' robot verdicts are known.
    bool KnowsRobots() const { return !m_verdicts.empty() || m_rows.empty(); }
    // The robots the filter's text would show but Hide Robots hides.
    std::size_t HiddenRobots() const { return m_hiddenRobots; }

    // The rows of the file.
    const CVisitorRows& Rows() const { return m_rows; }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The headings; as their tooltip, the number of hosts in the file, which "Total Visitors"
    // (a count of visits) is easily taken for.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // A column below 0 brings back file order. The selection follows its rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // SetRows has put new rows in place of the old ones.
    void RowsReplaced();

private:
    // The rows of m_sorted that pass the filter.
    RowOrder FilteredOrder() const;

    CVisitorRows m_rows;
    std::vector<RobotVerdict> m_verdicts; // one for each row, or none
    bool m_bHideRobots = false;
    // Set by FilteredOrder, as the positions shown are.
    mutable std::size_t m_hiddenRobots = 0;
    CHostIndex m_hosts;
    RowOrder m_sorted; // every row, in the order of the sort
    std::string m_filter;
};

// "48,211 hosts", "1 host".
QString HostCountText(std::size_t count);
// "12,034 robots hidden", "1 robot hidden".
QString HiddenRobotsText(std::size_t count);
