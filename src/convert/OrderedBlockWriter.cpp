#include "convert/OrderedBlockWriter.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using FormatBlock = std::function<void(const VisitorBlock&, std::string&)>;

// Blocks given out and not written yet, being formatted or waiting for those before them: enough
// for both threads to keep busy while the sink takes one, few enough to hold little memory.
constexpr std::size_t kBlocksInFlight = 4;

class CBlockFormatting {
public:
    CBlockFormatting(CVisitorBlockCutter& cutter, const FormatBlock& format)
        : m_cutter(cutter), m_format(format) {}
    // A helper still formatting (the sink or formatting failed) finishes its block and stops.
    ~CBlockFormatting() {
        if (!m_helper.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_helper.join();
    }
    CBlockFormatting(const CBlockFormatting&) = delete;
    CBlockFormatting& operator=(const CBlockFormatting&) = delete;

    void WriteAll(IByteSink& sink);

private:
    // A block's text, its storage owned by the thread formatting it until it is ready.
    struct Job {
        VisitorBlock block;
        std::string text;
        bool ready = false;
    };

    Job* TakeJob();
    void Format(Job& job, std::unique_lock<std::mutex>& lock);
    void Help();

    CVisitorBlockCutter& m_cutter; // under m_mutex
    const FormatBlock& m_format;
    // Everything below is shared with the helper, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<Job>> m_jobs; // in the cutter's order; the first is written next
    std::vector<std::string> m_spareTexts;   // written, for the next blocks to reuse
    bool m_allCut = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_helper;
};

// The next block to format, or nullptr when none is left or enough are in flight. Under m_mutex.
CBlockFormatting::Job* CBlockFormatting::TakeJob() {
    if (m_allCut || m_jobs.size() >= kBlocksInFlight)
        return nullptr;
    const std::optional<VisitorBlock> block = m_cutter.Next();
    if (!block) {
        m_allCut = true;
        m_changed.notify_all();
        return nullptr;
    }
    auto job = std::make_unique<Job>();
    job->block = *block;
    if (!m_spareTexts.empty()) {
        job->text = std::move(m_spareTexts.back());
        m_spareTexts.pop_back();
        job->text.clear();
    }
    m_jobs.push_back(std::move(job));
    return m_jobs.back().get();
}

// Formats job without holding the lock, which it is called and returns with.
void CBlockFormatting::Format(Job& job, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    m_format(job.block, job.text);
    lock.lock();
    job.ready = true;
    m_changed.notify_all();
}

void CBlockFormatting::WriteAll(IByteSink& sink) {
    m_helper = std::thread([this] { Help(); });
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_failure)
            std::rethrow_exception(m_failure);
        if (!m_jobs.empty() && m_jobs.front()->ready) {
            const std::unique_ptr<Job> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            m_changed.notify_all(); // room for one more block
            sink.Write(job->text);
            lock.lock();
            m_spareTexts.push_back(std::move(job->text));
        } else if (Job* job = TakeJob()) {
            Format(*job, lock);
        } else if (m_allCut && m_jobs.empty()) {
            return;
        } else {
            m_changed.wait(lock);
        }
    }
}

void CBlockFormatting::Help() {
    std::unique_lock lock(m_mutex);
    try {
        while (!m_stopping && !m_failure) {
            if (Job* job = TakeJob())
                Format(*job, lock);
            else if (m_allCut)
                return;
            else
                m_changed.wait(lock);
        }
    } catch (...) {
        if (!lock.owns_lock())
            lock.lock();
        m_failure = std::current_exception();
        m_changed.notify_all();
    }
}

} // namespace

void WriteBlocksInOrder(IByteSink& sink, CVisitorBlockCutter& cutter, const FormatBlock& format) {
    CBlockFormatting formatting(cutter, format);
    formatting.WriteAll(sink);
}
