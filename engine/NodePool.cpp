#include "engine/NodePool.h"

#include <array>
#include <new>
#include <vector>
#include <sys/mman.h>

namespace vorn {

#if defined(VORN_NO_NODE_POOL)

// Sanitizer builds give every node to the system allocator, so use-after-free is caught per node.
void* allocNode(std::size_t size) { return ::operator new(size); }
void freeNode(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t nodeBytesInUse() noexcept { return 0; }
std::size_t nodeBytesReserved() noexcept { return 0; }

#else

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kChunk = std::size_t{2} << 20;

struct FreeBlock {
    FreeBlock* next;
};

// Freed blocks are kept per size while any node lives; once the last one goes (a document was
// freed) the chunks go back to the system, so the next tree is laid out afresh and memory is returned.
struct Pool {
    std::array<FreeBlock*, kMaxPooledNode / kGrain + 1> free{};
    char* cursor = nullptr;
    char* end = nullptr;
    std::size_t inUse = 0;
    std::size_t reserved = 0;
    std::vector<void*> chunks;

    void* carve(std::size_t size)
    {
        if (static_cast<std::size_t>(end - cursor) < size) {
            void* chunk = ::operator new(kChunk, std::align_val_t{kChunk});
            // Small pages: a fresh huge page is zeroed whole on first touch, and in a guest that cost swings
            // from nothing to most of a load's time; a near-empty document would also hold one for one node.
            ::madvise(chunk, kChunk, MADV_NOHUGEPAGE);
            chunks.push_back(chunk);
            reserved += kChunk;
            cursor = static_cast<char*>(chunk);
            end = cursor + kChunk;
        }
        void* block = cursor;
        cursor += size;
        return block;
    }

    void releaseAll() noexcept
    {
        for (void* chunk : chunks)
            ::operator delete(chunk, std::align_val_t{kChunk});
        chunks.clear();
        free.fill(nullptr);
        cursor = end = nullptr;
        reserved = 0;
    }
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

std::size_t rounded(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

} // namespace

void* allocNode(std::size_t size)
{
    if (size > kMaxPooledNode)
        return ::operator new(size);
    const std::size_t r = rounded(size);
    Pool& p = pool();
    p.inUse += r;
    FreeBlock*& head = p.free[r / kGrain];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return p.carve(r);
}

void freeNode(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > kMaxPooledNode) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    const std::size_t r = rounded(size);
    p.inUse -= r;
    if (p.inUse == 0) {
        p.releaseAll();
        return;
    }
    FreeBlock*& head = p.free[r / kGrain];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = head;
    head = b;
}

std::size_t nodeBytesInUse() noexcept
{
    return pool().inUse;
}

std::size_t nodeBytesReserved() noexcept
{
    return pool().reserved;
}

#endif

} // namespace vorn
