#include "files/TempFileCleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace {

constexpr std::array kCleanedSignals = {SIGINT, SIGTERM, SIGHUP};

// Slots are read by the signal handler, so they hold plain characters and an atomic state:
// the handler only looks at slots whose path is completely written.
struct Slot {
    enum State : int { kFree, kFilling, kReady };
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slot states");

// Saves run one per thread; a few threads save at once at most.
std::array<Slot, 16> g_slots;
std::array<struct sigaction, NSIG> g_previous{};
std::mutex g_installMutex;

extern "C" void RemoveTempFilesOnSignal(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == Slot::kReady)
            ::unlink(slot.path);
    // The signal takes its usual course once this handler returns: it stays blocked until then.
    ::sigaction(signal, &g_previous[static_cast<std::size_t>(signal)], nullptr);
    ::raise(signal);
    errno = savedErrno;
}

// Puts the handler in place for every signal it is not yet on, each time a file is registered:
// a signal that was handled once leaves its earlier action in place again.
void InstallHandlers() {
    const std::scoped_lock lock(g_installMutex);
    for (const int signal : kCleanedSignals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        if (current.sa_handler == RemoveTempFilesOnSignal || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction ours {};
        ours.sa_handler = RemoveTempFilesOnSignal;
        sigemptyset(&ours.sa_mask);
        for (const int other : kCleanedSignals)
            sigaddset(&ours.sa_mask, other);
        ours.sa_flags = SA_RESTART;
        g_previous[static_cast<std::size_t>(signal)] = current;
        ::sigaction(signal, &ours, nullptr);
    }
}

} // namespace

CTempFileRegistration::CTempFileRegistration(const std::string& path) : m_nSlot(-1) {
    if (path.size() >= PATH_MAX)
        throw std::length_error("temporary file path too long");
    InstallHandlers();
    for (;;) {
        for (std::size_t i = 0; i < g_slots.size(); ++i) {
            int expected = Slot::kFree;
            if (g_slots[i].state.compare_exchange_strong(expected, Slot::kFilling)) {
                std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
                g_slots[i].state.store(Slot::kReady, std::memory_order_release);
                m_nSlot = static_cast<int>(i);
                return;
            }
        }
        // More saves at once than slots: wait for one to end rather than go unprotected.
        ::usleep(1000);
    }
}

CTempFileRegistration::~CTempFileRegistration() {
    g_slots[static_cast<std::size_t>(m_nSlot)].state.store(Slot::kFree, std::memory_order_release);
}
