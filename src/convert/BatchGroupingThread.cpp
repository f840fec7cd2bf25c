/*
 * Passes batches of records from the converting thread to a grouping thread under one mutex and
 * condition variable, and grouped batches come back as spares. Without a second processor no
 * thread starts, so each method first checks joinable and then groups directly. Finish must run to
 * group the last batch and to hear of a failure. Destruction alone stops the thread and drops
 * whatever still waits.
 */
#include "convert/BatchGroupingThread.h"

#include "convert/SecondProcessor.h"

namespace {

// A batch being grouped, one being filled and this many waiting between them.
constexpr std::size_t kWaitingBatches = 1;

} // namespace

CBatchGroupingThread::CBatchGroupingThread(Grouping grouping) : m_grouping(std::move(grouping)) {
    if (HasSecondProcessor())
        m_thread = std::thread([this] { Run(); });
}

CBatchGroupingThread::~CBatchGroupingThread() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CBatchGroupingThread::Add(const CLogRecord& record) {
    if (!m_thread.joinable()) {
        m_grouping.addLine(CRecordBatch::LineOf(record));
        return;
    }
    m_filling->Add(record);
    if (m_filling->IsFull())
        HandOver();
}

void CBatchGroupingThread::BeginLog() {
    if (!m_thread.joinable()) {
        m_grouping.beginLog();
        return;
    }
    // Lines of the earlier log are handed over first, because Group runs a batch's log starts
    // before its lines.
    if (m_filling->Size() > 0)
        HandOver();
    m_filling->BeginLog();
}

void CBatchGroupingThread::HandOver() {
    std::unique_lock lock(m_mutex);
    // With one waiting slot at most three batches exist: grouped, waiting and filling. A failure
    // ends the wait, since the grouping thread has quit.
    m_changed.wait(lock, [&] { return m_waiting.size() < kWaitingBatches || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
    m_waiting.push_back(std::move(m_filling));
    if (m_spares.empty()) {
        m_filling = std::make_unique<CRecordBatch>();
    } else {
        m_filling = std::move(m_spares.back());
        m_spares.pop_back();
    }
    lock.unlock();
    m_changed.notify_all();
}

void CBatchGroupingThread::Finish() {
    if (!m_thread.joinable())
        return;
    if (!m_filling->IsEmpty())
        HandOver();
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void CBatchGroupingThread::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || m_finishing || !m_waiting.empty(); });
        // Stopping quits at once; finishing quits only once the queue is drained.
        if (m_stopping || m_waiting.empty())
            return;
        std::unique_ptr<CRecordBatch> batch = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Unlocked while grouping, so the converting thread can hand over the next batch
        // meanwhile.
        lock.unlock();
        std::exception_ptr failure;
        try {
            Group(*batch);
        } catch (...) {
            failure = std::current_exception();
        }
        batch->Clear();
        lock.lock();
        m_spares.push_back(std::move(batch));
        m_failure = failure;
        m_changed.notify_all();
        // After a failure nothing more is grouped, and HandOver and Finish rethrow it.
        if (m_failure)
            return;
    }
}

void CBatchGroupingThread::Group(const CRecordBatch& batch) const {
    // All log starts of the batch are grouped before its lines.
    for (std::size_t log = 0; log < batch.LogsBegun(); ++log)
        m_grouping.beginLog();
    for (std::size_t line = 0; line < batch.Size(); ++line)
        m_grouping.addLine(batch[line]);
}
