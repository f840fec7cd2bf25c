#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class QEventLoop;

// One conversion on a thread of its own. The interface thread starts it, may ask it to stop, and
// hears of its end through a queued call. Stopping waits for the thread while this thread goes on
// delivering the calls the worker may be blocked on, so a worker waiting for a message box ends
// too; the destructor stops and joins, so no owner can forget to.
class CConversionJob : public QObject {
    Q_OBJECT
public:
    // The points where the worker checks in: before every line, and once the document is complete.
    enum class Checkpoint { Reading, Completing };
    // Called on the worker thread at each check-in; a test holds the worker there.
    using Gate = std::function<void(Checkpoint)>;

    explicit CConversionJob(QObject* pParent = nullptr);
    ~CConversionJob() override;

    // Runs work on a new thread; ended runs on the interface thread once the thread has been
    // joined. False when no thread could be made.
    bool Start(std::function<void()> work, std::function<void()> ended);
    // Asks the worker to stop and waits until it has ended. Interface thread.
    void Stop();
    bool IsStopRequested() const { return m_bStopRequested; }
    // The worker's check-in: passes the gate, then tells whether to stop.
    bool CheckIn(Checkpoint checkpoint) const;
    // From the worker: runs receiver's method (invokable by name) with the argument on the
    // interface thread and waits until it has returned. The method ends with CallReturned().
    void CallAndWait(QObject* pReceiver, const char* method, const QString& argument);
    // Qt's wait is invisible to ThreadSanitizer: this release, paired with an acquire in
    // CallAndWait, orders what the called method did before the worker goes on. (Qt deletes a
    // called functor on the worker's side, so the pairing cannot live in one.)
    void CallReturned();

    void SetGate(Gate gate) { m_gate = std::move(gate); }

private:
    Q_INVOKABLE void OnWorkEnded();

    std::thread m_worker;
    std::atomic<bool> m_bStopRequested{false};
    std::function<void()> m_ended;
    Gate m_gate;
    QEventLoop* m_pStopWait = nullptr;
    std::atomic<unsigned> m_nCallsReturned{0};
};
