/*
 * Adds check-ins and blocking calls to the interface thread to a worker, with atomic counters
 * whose release and acquire order each call's data across the two threads.
 */
#include "app/common/ConversionJob.h"

bool CConversionJob::CheckIn(Checkpoint checkpoint) const {
    if (m_gate)
        m_gate(checkpoint);
    return IsStopRequested();
}

void CConversionJob::CallAndWait(QObject* pReceiver, const char* method, const QString& argument) {
    m_nCallsMade.fetch_add(1, std::memory_order_release);
    QMetaObject::invokeMethod(pReceiver, method, Qt::BlockingQueuedConnection,
                              Q_ARG(QString, argument));
    // The loaded value is unused; only the acquire matters.
    m_nCallsReturned.load(std::memory_order_acquire);
}

void CConversionJob::CallArrived() const {
    m_nCallsMade.load(std::memory_order_acquire);
}

void CConversionJob::CallReturned() {
    m_nCallsReturned.fetch_add(1, std::memory_order_release);
}
