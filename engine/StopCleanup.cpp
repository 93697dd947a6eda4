#include "engine/StopCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace vorn {

namespace {

// Fixed room: the handler may neither allocate nor lock. Saves run one at a time, so a few slots do.
struct Slot {
    std::atomic<bool> used{false};
    char name[PATH_MAX] = {};
};
constexpr int kSlots = 4;
Slot g_slots[kSlots];

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installed[kSignalCount];
std::mutex g_lock;

extern "C" void removeAndStop(int signal)
{
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire))
            ::unlink(slot.name);
    // The signal stays blocked until this returns; then it acts as it did before.
    for (int i = 0; i < kSignalCount; ++i) {
        if (kStopSignals[i] != signal)
            continue;
        ::sigaction(signal, &g_previous[i], nullptr);
        g_installed[i].store(false);
    }
    ::raise(signal);
}

void install()
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_installed[i].load())
            continue;
        struct sigaction previous {};
        if (::sigaction(kStopSignals[i], nullptr, &previous) != 0)
            continue;
        // A process told to ignore the signal keeps ignoring it.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            continue;
        g_previous[i] = previous;
        struct sigaction ours {};
        ours.sa_handler = removeAndStop;
        sigemptyset(&ours.sa_mask);
        for (const int other : kStopSignals)
            sigaddset(&ours.sa_mask, other);
        if (::sigaction(kStopSignals[i], &ours, nullptr) == 0)
            g_installed[i].store(true);
    }
}

} // namespace

void RemoveOnStop(const std::string& name)
{
    if (name.empty() || name.size() >= PATH_MAX)
        return;
    const std::lock_guard<std::mutex> hold(g_lock);
    install();
    for (Slot& slot : g_slots) {
        if (slot.used.load())
            continue;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.used.store(true, std::memory_order_release);
        return;
    }
}

void KeepOnStop(const std::string& name)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    for (Slot& slot : g_slots)
        if (slot.used.load() && name == slot.name)
            slot.used.store(false, std::memory_order_release);
}

} // namespace vorn
