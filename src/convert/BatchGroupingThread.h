#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "convert/RecordBatch.h"

// Groups the lines of a conversion into visitors on a second thread while the converting thread
// reads and parses the next ones. The converting thread fills one batch at a time and hands it
// over whole; the grouping thread takes them in the order handed over. Nothing else passes
// between the two: the owner of the conversion hears only from the converting thread, as before.
// With a single processor to run on, each line is grouped on the converting thread as it comes,
// uncopied: two threads taking turns on one core would only add their switching and the copies.
class CBatchGroupingThread {
public:
    // What grouping is: a new log begins, a line of it is grouped.
    struct Grouping {
        std::function<void()> beginLog;
        std::function<void(const CRecordBatch::Line&)> addLine;
    };

    explicit CBatchGroupingThread(Grouping grouping);
    // The batches not grouped yet are dropped, as when the conversion stops or fails midway.
    ~CBatchGroupingThread();
    CBatchGroupingThread(const CBatchGroupingThread&) = delete;
    CBatchGroupingThread& operator=(const CBatchGroupingThread&) = delete;

    // A line to group, copied. A full batch is passed on to be grouped, which waits while the
    // batch handed over before is still waiting, so that little memory is in flight. Throws what
    // grouping an earlier batch threw.
    void Add(const CLogRecord& record);
    // The lines kept from now on are the next log's.
    void BeginLog();
    // Hands over what the batch being filled holds and waits until every batch is grouped;
    // throws what grouping them threw.
    void Finish();

private:
    void HandOver();
    void Run();
    void Group(const CRecordBatch& batch) const;

    Grouping m_grouping;
    std::unique_ptr<CRecordBatch> m_filling = std::make_unique<CRecordBatch>();
    // Everything below is shared with the grouping thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<CRecordBatch>> m_waiting;
    std::vector<std::unique_ptr<CRecordBatch>>
        m_spares; // grouped, for the converting thread to refill
    bool m_finishing = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread; // last: it starts once everything above is there
};
