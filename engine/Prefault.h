// Fresh memory faulted in by one call instead of one page fault per page on first touch.
#pragma once

#include <cstddef>

namespace vorn {

// The size of a large page, and the size from which FreshMemory asks for them.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Makes the whole pages of [begin, begin + size) resident and writable; their contents stay as they
// are. Does nothing where the system cannot do this in one call, or for a range under a few pages.
void PrefaultForWrite(void* begin, std::size_t size) noexcept;

// Memory taken straight from the system for one large buffer, faulted in at once. From 2 MiB on it
// starts on a large-page boundary and asks for large pages: in this kind of guest every first touch
// of a small page, by the program and again by the kernel, costs a trap to the host, which a large
// page pays once for 512 small ones.
class FreshMemory {
public:
    FreshMemory() noexcept = default;
    // At least size bytes; from operator new where the system maps nothing (which may throw).
    explicit FreshMemory(std::size_t size);
    FreshMemory(FreshMemory&& other) noexcept;
    FreshMemory& operator=(FreshMemory&& other) noexcept;
    FreshMemory(const FreshMemory&) = delete;
    FreshMemory& operator=(const FreshMemory&) = delete;
    ~FreshMemory() { release(); }

    char* data() const noexcept { return m_memory; }
    std::size_t size() const noexcept { return m_size; }
    void reset() noexcept
    {
        release();
        m_memory = nullptr;
        m_size = 0;
    }

private:
    void release() noexcept;

    char* m_memory = nullptr;
    std::size_t m_size = 0;   // bytes mapped, a whole number of pages; or bytes from operator new
    bool m_mapped = false;
};

} // namespace vorn
