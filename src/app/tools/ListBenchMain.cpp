// Times the visitor list's sort and filter in the window, offscreen, on generated rows, for the
// benchmark: every column sorted both ways by its heading, and a host typed into the filter
// key by key, each step with the list repainted.
//   tallyvane-list-bench [ROWS]    (default 500000)
// Prints "sort COLUMN SECONDS" (the slower direction, median of the rounds) and
// "filter-keystroke SECONDS" (the slowest keystroke, median of the rounds).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/list/VisitorListCommands.h"
#include "app/list/VisitorListModel.h"
#include "tools/DialogDriver.h"

namespace {

constexpr int kRounds = 5;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kZones[] = {"+0000", "-0700", "+0200", "+0530"};
// What a user looking for one network types.
constexpr const char* kTypedHost = "10.20.3";

// The same rows on every run: IPv4 and IPv6 hosts, counts of different lengths, first visits
// over a year in several zones, in no particular order.
std::vector<VisitorRow> GenerateRows(std::size_t count) {
    std::uint64_t state = 88172645463325252ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<VisitorRow> rows(count);
    for (VisitorRow& row : rows) {
        const std::uint64_t r = next();
        row.host = r % 5 == 0
                       ? "2001:db8::" + std::to_string(r % 65536)
                       : "10." + std::to_string(r >> 8 & 255) + "." +
                             std::to_string(r >> 16 & 255) + "." + std::to_string(r >> 24 & 255);
        const std::uint64_t visits = 1 + next() % (r % 3 == 0 ? 10000 : 20);
        row.visits = std::to_string(visits);
        row.pages = std::to_string(visits * (1 + next() % 50));
        row.bytes = std::to_string(next() % 10000000000000ULL);
        char date[40];
        std::snprintf(date, sizeof date, "%02d/%s/2023:%02d:%02d:%02d %s",
                      static_cast<int>(1 + next() % 28), kMonths[next() % 12],
                      static_cast<int>(next() % 24), static_cast<int>(next() % 60),
                      static_cast<int>(next() % 60), kZones[next() % 4]);
        row.firstVisit = date;
    }
    return rows;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds that change takes until the list has been painted again.
template <typename Change> double TimeRepainted(QTableView& list, Change change) {
    QElapsedTimer timer;
    timer.start();
    change();
    QCoreApplication::processEvents();
    list.viewport()->repaint();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 500000;
    if (argc > 2 || count == 0) {
        std::fprintf(stderr, "usage: tallyvane-list-bench [ROWS]\n");
        return 2;
    }
    COffscreenDialogTool tool(argc, argv);
    CConverterDlg& dlg = tool.Dlg();
    QTableView& list = *dlg.m_listVisitors;
    auto& model = *qobject_cast<CVisitorListModel*>(list.model());
    auto& commands = *dlg.findChild<CVisitorListCommands*>();
    model.SetRows(GenerateRows(count));
    QCoreApplication::processEvents();

    QHeaderView& header = *list.horizontalHeader();
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        std::vector<double> seconds;
        for (int round = 0; round < kRounds; ++round) {
            commands.SortByFileOrder();
            double slower = 0;
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
                slower = std::max(
                    slower, TimeRepainted(list, [&] { header.setSortIndicator(column, order); }));
            seconds.push_back(slower);
        }
        std::printf("sort %s %.4f\n",
                    qPrintable(list.model()->headerData(column, Qt::Horizontal).toString()),
                    Median(seconds));
    }

    // Sorted, as a list being searched usually is; the last step clears the field again.
    header.setSortIndicator(3, Qt::DescendingOrder);
    auto* field = dlg.findChild<QLineEdit*>(QStringLiteral("visitorFilterField"));
    std::vector<double> slowest;
    for (int round = 0; round < kRounds; ++round) {
        commands.OpenFilter({});
        double slowestKey = 0;
        const QString typed = QString::fromLatin1(kTypedHost);
        for (qsizetype length = 1; length <= typed.size(); ++length)
            slowestKey = std::max(slowestKey,
                                  TimeRepainted(list, [&] { field->setText(typed.left(length)); }));
        slowestKey = std::max(slowestKey, TimeRepainted(list, [&] { field->clear(); }));
        slowest.push_back(slowestKey);
    }
    std::printf("filter-keystroke %.4f\n", Median(slowest));
    return 0;
}
