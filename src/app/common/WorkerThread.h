#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

class QEventLoop;

// One piece of work on a thread of its own. The interface thread starts it, may ask it to stop,
// and hears of its end through a queued call once the thread has been joined, so whatever the
// work wrote is safe to read there. Stopping waits for the thread while this thread goes on
// delivering the calls the work may be blocked on; the destructor stops and joins, so no owner
// can forget to.
class CWorkerThread : public QObject {
    Q_OBJECT
public:
    explicit CWorkerThread(QObject* pParent = nullptr);
    ~CWorkerThread() override;

    // Runs work on a new thread; ended runs on the interface thread once the thread has been
    // joined. False when no thread could be made.
    bool Start(std::function<void()> work, std::function<void()> ended);
    // Asks the work to stop and waits until it has ended. Interface thread.
    void Stop();
    // Asks the work to stop and waits for it without delivering any call; ended will not run:
    // for work that never waits on the interface thread, at its owner's end, where no event
    // loop may run.
    void Join();
    bool IsStopRequested() const { return m_bStopRequested; }
    // From Start until the thread has been joined, just before ended runs. Interface thread.
    bool IsRunning() const { return m_worker.joinable(); }

private:
    Q_INVOKABLE void OnWorkEnded();

    std::thread m_worker;
    std::atomic<bool> m_bStopRequested{false};
    std::function<void()> m_ended;
    QEventLoop* m_pStopWait = nullptr;
};
