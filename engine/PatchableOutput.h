// Output kept in memory until it is complete, so that a word put early can be filled in once
// what it points at has been written. Blocks grow from small to a few MiB: a small file holds
// little, a large one takes few allocations and none is ever copied.
#pragma once

#include "engine/Prefault.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vorn {

class unFile;

class PatchableOutput {
public:
    // Bytes put so far.
    std::int64_t Position() const { return m_start + static_cast<std::int64_t>(m_fill); }

    void Put(const void* bytes, std::size_t n)
    {
        // Before the first block there is no memory to copy even nothing into.
        if (n == 0)
            return;
        if (n <= m_room - m_fill) {
            std::memcpy(m_bytes + m_fill, bytes, n);
            m_fill += n;
        } else {
            putAcross(static_cast<const char*>(bytes), n);
        }
    }
    void PutByte(std::uint8_t value)
    {
        if (m_fill == m_room)
            grow();
        m_bytes[m_fill++] = static_cast<char>(value);
    }
    // Little-endian.
    void PutWord(std::uint32_t value)
    {
        unsigned char b[4];
        littleEndian(value, b);
        Put(b, 4);
    }
    // Overwrites the word put at position.
    void PatchWord(std::int64_t position, std::uint32_t value);
    // Hands everything to file in order, giving each block back once written; the output is then empty.
    void WriteTo(unFile& file);
    void Clear();

private:
    struct Block {
        FreshMemory bytes;
        std::size_t size;
        std::int64_t start;
    };

    static void littleEndian(std::uint32_t value, unsigned char* out)
    {
        out[0] = static_cast<unsigned char>(value);
        out[1] = static_cast<unsigned char>(value >> 8);
        out[2] = static_cast<unsigned char>(value >> 16);
        out[3] = static_cast<unsigned char>(value >> 24);
    }
    void putAcross(const char* bytes, std::size_t n);
    void grow();

    std::vector<Block> m_blocks;
    char* m_bytes = nullptr;  // the last block
    std::size_t m_room = 0;   // its size
    std::size_t m_fill = 0;   // bytes used in it
    std::int64_t m_start = 0; // bytes in the blocks before it, all full
};

} // namespace vorn
