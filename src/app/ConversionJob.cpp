/*
 * Runs one piece of work on its own std::thread. As its last act the worker queues OnWorkEnded to
 * this object, which joins the thread and then runs the ended callback. Stop sets the flag that
 * CheckIn returns and runs a local event loop until OnWorkEnded quits it. That loop keeps
 * delivering the worker's blocking calls, so a worker waiting on the interface thread can still
 * finish.
 */
#include "app/ConversionJob.h"

#include <QEventLoop>

#include <system_error>

CConversionJob::CConversionJob(QObject* pParent) : QObject(pParent) {}

CConversionJob::~CConversionJob() {
    Stop();
}

bool CConversionJob::Start(std::function<void()> work, std::function<void()> ended) {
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

void CConversionJob::OnWorkEnded() {
    // The worker queued this call as its last step, so the join waits only for the thread to exit.
    m_worker.join();
    if (m_pStopWait)
        m_pStopWait->quit();
    if (m_ended)
        m_ended();
}

void CConversionJob::Stop() {
    // Nothing to wait for without a running worker, and a second Stop while one is already waiting
    // returns at once instead of nesting loops.
    if (!m_worker.joinable() || m_pStopWait)
        return;
    m_bStopRequested = true;
    QEventLoop wait;
    m_pStopWait = &wait;
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    m_pStopWait = nullptr;
}

bool CConversionJob::CheckIn(Checkpoint checkpoint) const {
    if (m_gate)
        m_gate(checkpoint);
    return m_bStopRequested;
}

void CConversionJob::CallAndWait(QObject* pReceiver, const char* method, const QString& argument) {
    QMetaObject::invokeMethod(pReceiver, method, Qt::BlockingQueuedConnection,
                              Q_ARG(QString, argument));
    // The acquire load pairs with CallReturned's release.
    m_nCallsReturned.load(std::memory_order_acquire);
}

void CConversionJob::CallReturned() {
    m_nCallsReturned.fetch_add(1, std::memory_order_release);
}
