#include "engine/Prefault.h"

#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace vorn {

namespace {

// Below this a few page faults cost less than the call.
constexpr std::size_t kSmallest = 64 * 1024;

} // namespace

void PrefaultForWrite(void* begin, std::size_t size) noexcept
{
#if defined(MADV_POPULATE_WRITE)
    static bool unsupported = false;
    if (unsupported || size < kSmallest)
        return;
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + size) / page * page;
    if (last <= first)
        return;
    // An older kernel refuses the advice; the pages then fault in one by one as before.
    if (::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
        unsupported = true;
#else
    (void)begin;
    (void)size;
#endif
}

} // namespace vorn
