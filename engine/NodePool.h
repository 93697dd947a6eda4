// Memory for tree nodes: fixed-size blocks carved from large chunks, so a tree of millions of
// nodes costs no per-node allocator header and its pages are faulted in a chunk at a time. One thread.
#pragma once

#include <cstddef>

namespace vorn {

// A block of at least size bytes; size up to kMaxPooledNode comes from the pool, larger from operator new.
void* allocNode(std::size_t size);
// Gives back a block from allocNode of the same size.
void freeNode(void* block, std::size_t size) noexcept;

inline constexpr std::size_t kMaxPooledNode = 256;

// A reader about to make at least about bytes of nodes says so, and says 0 once it is done: until the
// tree has taken that much, chunks are at least a large page, whose first touch costs far less than
// that of as many small ones. Past it, and without a word, chunks grow with the tree from small ones.
void expectNodeBytes(std::size_t bytes) noexcept;

// The same for the life of a scope.
class ExpectedNodeBytes {
public:
    explicit ExpectedNodeBytes(std::size_t bytes) noexcept { expectNodeBytes(bytes); }
    ~ExpectedNodeBytes() { expectNodeBytes(0); }
    ExpectedNodeBytes(const ExpectedNodeBytes&) = delete;
    ExpectedNodeBytes& operator=(const ExpectedNodeBytes&) = delete;
};

// Bytes of the blocks handed out and not yet given back (pooled sizes only; 0 in sanitizer builds).
std::size_t nodeBytesInUse() noexcept;
// Bytes of the chunks the pool has taken from the system allocator (0 in sanitizer builds).
std::size_t nodeBytesReserved() noexcept;

} // namespace vorn
