#include "engine/NodePool.h"

#include "engine/Prefault.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace vorn {

#if defined(VORN_NO_NODE_POOL)

// Sanitizer builds give every node to the system allocator, so use-after-free is caught per node.
void* allocNode(std::size_t size) { return ::operator new(size); }
void freeNode(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t nodeBytesInUse() noexcept { return 0; }
std::size_t nodeBytesReserved() noexcept { return 0; }
void expectNodeBytes(std::size_t) noexcept {}

#else

namespace {

constexpr std::size_t kGrain = 8;
// Each chunk is a quarter of what the pool holds, from a small first one up to a cap: a one-node
// document holds little, and the last, partly used chunk, faulted in whole, holds at most a fifth of
// the tree and a few MiB for nothing.
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;

// A quarter of what the pool holds, within the bounds.
std::size_t grownChunk(std::size_t reserved)
{
    return std::clamp(reserved / 4 / kFirstChunk * kFirstChunk, kFirstChunk, kLargestChunk);
}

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
    std::size_t expectedUntil = 0; // reserved bytes a reader's tree is expected to fill
    std::vector<FreshMemory> chunks;

    void* carve(std::size_t size)
    {
        if (static_cast<std::size_t>(end - cursor) < size) {
            std::size_t next = grownChunk(reserved);
            // While a reader expects more tree, the next chunks of that growth are taken as one of at
            // least a large page. Chunks still end where they would have, so a tree larger than
            // expected holds no more memory for nothing than it did.
            if (expectedUntil > reserved)
                while (next < kLargePage)
                    next += grownChunk(reserved + next);
            chunks.reserve(chunks.size() + 1);
            chunks.emplace_back(next);
            const FreshMemory& chunk = chunks.back();
            reserved += chunk.size();
            cursor = chunk.data();
            end = cursor + chunk.size();
        }
        void* block = cursor;
        cursor += size;
        return block;
    }

    void releaseAll() noexcept
    {
        chunks.clear();
        free.fill(nullptr);
        cursor = end = nullptr;
        reserved = 0;
        expectedUntil = 0;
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

void expectNodeBytes(std::size_t bytes) noexcept
{
    Pool& p = pool();
    p.expectedUntil = bytes ? p.reserved + bytes : 0;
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
