/*
 * Runs one function on a std::thread and hears of its end through a queued call, which joins the
 * thread before running ended; Stop runs a local event loop until that call arrives.
 */
#include "app/common/WorkerThread.h"

#include <QEventLoop>

#include <system_error>

CWorkerThread::CWorkerThread(QObject* pParent) : QObject(pParent) {}

CWorkerThread::~CWorkerThread() {
    Stop();
}

bool CWorkerThread::Start(std::function<void()> work, std::function<void()> ended) {
    // Cleared so that a stop asked of an earlier run does not stop this one.
    m_bStopRequested = false;
    m_ended = std::move(ended);
    try {
        m_worker = std::thread([this, work = std::move(work)] {
            work();
            QMetaObject::invokeMethod(this, "OnWorkEnded", Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CWorkerThread::OnWorkEnded() {
    if (!m_worker.joinable()) // joined by Join
        return;
    m_worker.join();
    if (m_pStopWait)
        m_pStopWait->quit();
    if (m_ended)
        m_ended();
}

void CWorkerThread::Stop() {
    // A second Stop while one is already waiting returns at once instead of nesting another loop.
    if (!m_worker.joinable() || m_pStopWait)
        return;
    m_bStopRequested = true;
    QEventLoop wait;
    m_pStopWait = &wait;
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    m_pStopWait = nullptr;
}

void CWorkerThread::Join() {
    m_bStopRequested = true;
    m_ended = nullptr;
    if (m_worker.joinable())
        m_worker.join();
}
