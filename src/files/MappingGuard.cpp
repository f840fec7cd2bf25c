/*
 * Lets a process survive SIGBUS from reading a mapped file that was truncated. Watch claims one of
 * sixteen global slots through an atomic flag and records the mapping's range. The handler is
 * installed once and looks through the slots for the faulting address. It maps a zeroed anonymous
 * page over that address and marks the slot, so the retried read returns zeros. PagesLost reads
 * that mark, and Release frees the slot.
 */
#include "files/MappingGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// All fields are atomic because the signal handler reads them, and sets pagesLost, from whichever
// thread faulted.
struct WatchedMapping {
    std::atomic<const char*> base{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<bool> pagesLost{false};
    std::atomic<bool> taken{false};
};

constexpr int kSlots = 16;
WatchedMapping g_mappings[kSlots];
struct sigaction g_previousAction {};
std::uintptr_t g_pageSize = 4096;

// Only what is safe in a signal handler: atomics and system calls.
void OnBusError(int signal, siginfo_t* info, void*) {
    const auto* address = static_cast<const char*>(info->si_addr);
    for (WatchedMapping& mapping : g_mappings) {
        const char* base = mapping.base.load();
        if (!base || address < base || address >= base + mapping.size.load())
            continue;
        // Rounds down to the page start: with 4096-byte pages, 0x7f0000001234 becomes
        // 0x7f0000001000.
        void* page =
            reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(g_pageSize - 1));
        // MAP_FIXED puts the anonymous page exactly where the lost file page was.
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            mapping.pagesLost = true;
            return; // the read is tried again, and finds zeros
        }
    }
    // Not ours: the earlier action meets the fault again when the access is retried.
    ::sigaction(signal, &g_previousAction, nullptr);
}

void InstallHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        // Replaces the 4096 default before the handler can first run.
        g_pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previousAction);
    });
}

} // namespace

bool CMappingGuard::Watch(const char* base, std::size_t size) {
    Release();
    InstallHandler();
    for (int slot = 0; slot < kSlots; ++slot) {
        bool expected = false;
        if (!g_mappings[slot].taken.compare_exchange_strong(expected, true))
            continue;
        // pagesLost and size are set before base, since the handler skips a slot whose base is
        // null.
        g_mappings[slot].pagesLost = false;
        g_mappings[slot].size = size;
        g_mappings[slot].base = base;
        m_slot = slot;
        return true;
    }
    return false;
}

void CMappingGuard::Release() {
    if (m_slot < 0)
        return;
    // Clearing base before freeing the slot makes the handler ignore it before another Watch can
    // claim it.
    g_mappings[m_slot].base = nullptr;
    g_mappings[m_slot].taken = false;
    m_slot = -1;
}

bool CMappingGuard::PagesLost() const {
    return m_slot >= 0 && g_mappings[m_slot].pagesLost;
}
