#include "engine/NodePool.h"

#include "engine/Prefault.h"

#include <algorithm>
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
// Each chunk is a quarter of what the pool holds, from a small first one up to a cap: a one-node
// document holds little, and the last, partly used chunk, faulted in whole, holds at most a fifth of
// the tree and a few MiB for nothing.
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    void* memory;
    std::size_t size;
    bool mapped; // from mmap, else from operator new
};

// Fresh pages of the system, faulted in by one call: touching a tree's memory page by page cost
// more than building the tree in it.
Chunk takeChunk(std::size_t size)
{
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return {::operator new(size), size, false};
    // Small pages: a fresh huge page is zeroed whole on first touch, and in a guest that cost swings
    // from nothing to most of a load's time.
    ::madvise(memory, size, MADV_NOHUGEPAGE);
    PrefaultForWrite(memory, size);
    return {memory, size, true};
}

void giveBack(const Chunk& chunk) noexcept
{
    if (chunk.mapped)
        ::munmap(chunk.memory, chunk.size);
    else
        ::operator delete(chunk.memory);
}

// Freed blocks are kept per size while any node lives; once the last one goes (a document was
// freed) the chunks go back to the system, so the next tree is laid out afresh and memory is returned.
struct Pool {
    std::array<FreeBlock*, kMaxPooledNode / kGrain + 1> free{};
    char* cursor = nullptr;
    char* end = nullptr;
    std::size_t inUse = 0;
    std::size_t reserved = 0;
    std::vector<Chunk> chunks;

    void* carve(std::size_t size)
    {
        if (static_cast<std::size_t>(end - cursor) < size) {
            const std::size_t next = std::clamp(reserved / 4 / kFirstChunk * kFirstChunk, kFirstChunk, kLargestChunk);
            chunks.reserve(chunks.size() + 1);
            const Chunk chunk = takeChunk(next);
            chunks.push_back(chunk);
            reserved += chunk.size;
            cursor = static_cast<char*>(chunk.memory);
            end = cursor + chunk.size;
        }
        void* block = cursor;
        cursor += size;
        return block;
    }

    void releaseAll() noexcept
    {
        for (const Chunk& chunk : chunks)
            giveBack(chunk);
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
