#include "engine/StopCleanup.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace vorn {

namespace {

enum SlotState : int { kFree, kMaking, kArmed };

// Fixed room: the handler may neither allocate nor lock. Saves run one at a time, so a few slots do.
struct Slot {
    std::atomic<int> state{kFree};
    char name[PATH_MAX] = {};
};
constexpr int kSlots = 4;
Slot g_slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots");

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction g_previous[kSignalCount];
std::atomic<bool> g_installed[kSignalCount];
std::mutex g_lock;

extern "C" void removeAndStop(int signal)
{
    for (Slot& slot : g_slots) {
        // A file being made holds the stop signals on its own thread, so only another thread waits
        // here, for the length of one create: the file is then ours to remove, or not ours at all.
        int state;
        while ((state = slot.state.load(std::memory_order_acquire)) == kMaking) {
        }
        if (state == kArmed)
            ::unlink(slot.name);
    }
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

// A free slot holding name in the given state, or nullptr when the name does not fit or all are taken.
Slot* take(const std::string& name, SlotState state)
{
    if (name.empty() || name.size() >= PATH_MAX)
        return nullptr;
    const std::lock_guard<std::mutex> hold(g_lock);
    install();
    for (Slot& slot : g_slots) {
        if (slot.state.load() != kFree)
            continue;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.state.store(state, std::memory_order_release);
        return &slot;
    }
    return nullptr;
}

// Holds back the stop signals on this thread; a stop that comes meanwhile is taken when it ends.
class StopsHeld {
public:
    StopsHeld()
    {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : kStopSignals)
            sigaddset(&stops, signal);
        ::pthread_sigmask(SIG_BLOCK, &stops, &m_before); // fails only for a bad first argument
    }
    StopsHeld(const StopsHeld&) = delete;
    StopsHeld& operator=(const StopsHeld&) = delete;
    ~StopsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }

private:
    sigset_t m_before{};
};

} // namespace

void RemoveOnStop(const std::string& name)
{
    take(name, kArmed);
}

void KeepOnStop(const std::string& name)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    for (Slot& slot : g_slots)
        if (slot.state.load() == kArmed && name == slot.name)
            slot.state.store(kFree, std::memory_order_release);
}

int MakeRemovedOnStop(const std::string& name, const std::function<int()>& make)
{
    int made;
    int failed;
    {
        // Held before the slot is taken, so the handler never waits on this thread's own create.
        const StopsHeld held;
        Slot* slot = take(name, kMaking);
        made = make();
        failed = errno;
        if (slot)
            slot->state.store(made >= 0 ? kArmed : kFree, std::memory_order_release);
    }
    errno = failed;
    return made;
}

} // namespace vorn
