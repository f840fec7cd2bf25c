#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>

#include "app/common/WorkerThread.h"

class QWidget;

// Save Report...: asks where to save the HTML report of a visitor log (offering its name with
// .html beside it), writes it with who made the visits, told by ClassSources as the windows tell
// it, on a thread of its own, so that a large visitor log freezes no window, and then offers to
// open it in the browser, or says why it could not be written.
class CReportSaver : public QObject {
    Q_OBJECT
public:
    explicit CReportSaver(QWidget* pOwner);

    // Does nothing while an earlier report is still being written.
    void SaveReportOf(const std::string& visitorLog);
    bool IsSaving() const { return m_worker.IsRunning(); }

private:
    void OnSaved();

    QWidget* m_pOwner;
    CWorkerThread m_worker;
    std::string m_strTarget;
    // Written by the worker, read once it has been joined.
    std::optional<std::string> m_failure;
};
