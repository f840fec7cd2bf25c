#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "analyze/HostVisits.h"
#include "app/common/WorkerThread.h"
#include "app/visits/VisitClassCells.h"

class CVisitsModel;
class QLabel;
class QTableView;

// "Visits of <host>": every visit of one host of a visitor log, in a table that sorts by a
// heading click and copies like the visitor list; after a visit's own columns, who made it
// (browser, system, robot or person, and with a country database the host's country). The visits
// are read on a thread of their own, so the window answers while a large file is read
// ("Reading..."). Modeless; several may be open. Closed, it goes away at once, and is deleted as
// soon as its reading has ended.
class CVisitsWindow : public QWidget {
    Q_OBJECT
public:
    CVisitsWindow(const std::string& visitorLog, const std::string& host, QWidget* pParent);
    ~CVisitsWindow() override;

    bool IsReading() const { return m_reader.IsRunning(); }
    // "Reading...", the number of visits, or why there are none to show.
    QString StatusText() const;
    QTableView* Table() const { return m_pTable; }

    // The selected visit, tab-separated; every visit as shown, under the headings.
    void OnCopy();
    void OnCopyAll();

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void ShowVisits();
    void ShowContextMenu(const QPoint& position);

    std::string m_strVisitorLog;
    std::string m_strHost;
    CVisitsModel* m_pModel = nullptr;
    QTableView* m_pTable = nullptr;
    QLabel* m_pStatus = nullptr;
    bool m_bClosed = false;
    // Written by the reading thread, read once it has been joined.
    HostVisits m_result;
    VisitClassTable m_classes;
    std::vector<std::string> m_classWarnings;
    CWorkerThread m_reader;
};
