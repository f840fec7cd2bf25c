#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "analyze/VisitorLogOverview.h"
#include "app/common/WorkerThread.h"
#include "app/overview/OverviewCharts.h"
#include "xml/XmlCursor.h"

class CTipChartView;
class QChartView;
class QGridLayout;
class QLabel;

// A window of charts about one visitor log: visits per hour of the day and per day, and the
// hosts with the most bytes and page views, with the number of hosts and of visits above them;
// then who made the visits: people and robots, the top browsers, systems, robots and, with a
// country database, countries.
// It reads the file on a thread of its own and says "Reading..." meanwhile. It is modeless and
// goes away when closed: closed during the reading, it is hidden at once and deleted once the
// reading has ended, so that closing never waits for a large file.
class COverviewWindow : public QWidget {
    Q_OBJECT
public:
    COverviewWindow(const std::string& path, QWidget* pParent);
    // Waits for the reading, which only happens when the window goes with its parent.
    ~COverviewWindow() override;

    bool IsReading() const { return m_reading.IsRunning(); }
    // The charts in the order shown: per hour, per day, top hosts by bytes, by page views,
    // people and robots, top browsers, systems, robots and, with a database, countries; empty
    // until the file has been read.
    const QList<CTipChartView*>& ChartViews() const { return m_views; }
    // Asks where to save the chart, offering a name beside the visitor log that names the
    // chart, and saves the chart alone as a PNG picture.
    void SaveChartAsPng(QChartView* pView);

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void OnReadingEnded();
    void ShowOverview(const VisitorLogOverview& overview);
    void AddClassCharts(const VisitClassOverview& classes);
    void AddChart(OverviewChart chart, int row, int column);

    const std::string m_path;
    QLabel* m_pStatus;
    QGridLayout* m_pCharts;
    QList<CTipChartView*> m_views;
    // Only the reading thread touches these until it has ended.
    CXmlCursor m_cursor;
    VisitorLogOverviewResult m_result;
    std::vector<std::string> m_classWarnings;
    CWorkerThread m_reading;
    bool m_bClosed = false;
    QString m_strPngFolder; // where the last picture went
};
