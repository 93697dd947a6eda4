#include "engine/Prefault.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>
#include <sys/mman.h>
#include <unistd.h>

namespace vorn {

namespace {

// Below this a few page faults cost less than the call.
constexpr std::size_t kSmallest = 64 * 1024;

std::size_t pageSize()
{
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// A mapping of size bytes (a whole number of pages) that starts on a large-page boundary; null when
// the system maps nothing.
char* mapAligned(std::size_t size)
{
    const std::size_t slack = kLargePage - pageSize();
    void* raw = ::mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + size;
    if (start + size + slack > end)
        ::munmap(reinterpret_cast<void*>(end), start + size + slack - end);
    return reinterpret_cast<char*>(aligned);
}

// A mapping of size bytes, a whole number of pages; none where a few pages cost less in faults than a
// mapping of their own, where the system maps nothing, or in sanitizer builds, which take every buffer
// from operator new so that a read past its end is caught.
char* mapFresh(std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__) || defined(VORN_NO_NODE_POOL)
    (void)size;
    return nullptr;
#else
    if (size < kSmallest)
        return nullptr;
    if (size >= kLargePage) {
        char* memory = mapAligned(size);
        // Only the whole large pages of the mapping become large; its tail stays small pages.
        if (memory)
            ::madvise(memory, size, MADV_HUGEPAGE);
        return memory;
    }
    void* raw = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    // A fresh large page is zeroed whole on first touch, too much for a small buffer.
    ::madvise(raw, size, MADV_NOHUGEPAGE);
    return static_cast<char*>(raw);
#endif
}

} // namespace

void PrefaultForWrite(void* begin, std::size_t size) noexcept
{
#if defined(MADV_POPULATE_WRITE)
    static bool unsupported = false;
    if (unsupported || size < kSmallest)
        return;
    const std::size_t page = pageSize();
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

FreshMemory::FreshMemory(std::size_t size)
{
    const std::size_t page = pageSize();
    const std::size_t mapped = (size + page - 1) / page * page;
    char* memory = mapFresh(mapped);
    if (!memory) {
        m_memory = static_cast<char*>(::operator new(size));
        m_size = size;
        return;
    }
    PrefaultForWrite(memory, mapped);
    m_memory = memory;
    m_size = mapped;
    m_mapped = true;
}

FreshMemory::FreshMemory(FreshMemory&& other) noexcept
    : m_memory(std::exchange(other.m_memory, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(other.m_mapped)
{
}

FreshMemory& FreshMemory::operator=(FreshMemory&& other) noexcept
{
    if (this != &other) {
        release();
        m_memory = std::exchange(other.m_memory, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = other.m_mapped;
    }
    return *this;
}

void FreshMemory::release() noexcept
{
    if (!m_memory)
        return;
    if (m_mapped)
        ::munmap(m_memory, m_size);
    else
        ::operator delete(m_memory);
}

} // namespace vorn
