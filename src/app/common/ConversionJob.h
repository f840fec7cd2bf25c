#pragma once

#include <QString>

#include <atomic>
#include <functional>

#include "app/common/WorkerThread.h"

// The conversion's thread: a worker thread with the points where the conversion checks in, and
// the blocking calls it makes to the interface thread.
class CConversionJob : public CWorkerThread {
    Q_OBJECT
public:
    // The points where the worker checks in: before every line, and once the document is complete.
    enum class Checkpoint { Reading, Completing };
    // Called on the worker thread at each check-in; a test holds the worker there.
    using Gate = std::function<void(Checkpoint)>;

    using CWorkerThread::CWorkerThread;

    // The worker's check-in: passes the gate, then tells whether to stop.
    bool CheckIn(Checkpoint checkpoint) const;
    // From the worker: runs receiver's method (invokable by name) with the argument on the
    // interface thread and waits until it has returned. The method ends with CallReturned().
    void CallAndWait(QObject* pReceiver, const char* method, const QString& argument);
    // Qt's wait is invisible to ThreadSanitizer: this release, paired with an acquire in
    // CallAndWait, orders what the called method did before the worker goes on. (Qt deletes a
    // called functor on the worker's side, so the pairing cannot live in one.)
    void CallReturned();
    // The other way round: the called method begins with this acquire, paired with a release in
    // CallAndWait, so that what the worker wrote before the call (its argument lives on the
    // worker's stack) is ordered before the method reads it.
    void CallArrived() const;

    void SetGate(Gate gate) { m_gate = std::move(gate); }

private:
    Gate m_gate;
    std::atomic<unsigned> m_nCallsReturned{0};
    std::atomic<unsigned> m_nCallsMade{0};
};
