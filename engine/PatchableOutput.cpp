/*
 * Buffers output in a list of blocks, each recorded with its start offset, so a word already put
 * can be patched before everything is handed to a file. Put and PutByte fill the last block, and
 * putAcross and grow add blocks as it runs out. PatchWord finds a block by its start, and WriteTo
 * writes every block in order, then empties the output.
 */
#include "engine/PatchableOutput.h"

#include "engine/Unfile.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{4} << 20;

} // namespace

void PatchableOutput::grow()
{
    // Sizes double from the last one and stop at the cap: 64 KiB, 128 KiB, … 4 MiB, 4 MiB.
    const std::size_t size = m_blocks.empty() ? kFirstBlock : std::min(m_room * 2, kLargestBlock);
    // Space is reserved and memory is taken before any field changes, so a throw leaves the output
    // as it was.
    m_blocks.reserve(m_blocks.size() + 1);
    FreshMemory bytes(size);
    m_start += static_cast<std::int64_t>(m_fill);
    m_bytes = bytes.data();
    m_room = size;
    m_fill = 0;
    m_blocks.push_back({std::move(bytes), size, m_start});
}

void PatchableOutput::putAcross(const char* bytes, std::size_t n)
{
    while (n > 0) {
        if (m_fill == m_room)
            grow();
        const std::size_t part = std::min(n, m_room - m_fill);
        std::memcpy(m_bytes + m_fill, bytes, part);
        m_fill += part;
        bytes += part;
        n -= part;
    }
}

void PatchableOutput::PatchWord(std::int64_t position, std::uint32_t value)
{
    unsigned char b[4];
    littleEndian(value, b);
    // Most patches land in the last blocks.
    auto block = m_blocks.end();
    // Walks back to the last block starting at or before position, which must lie within what was
    // put.
    do
        --block;
    while (block->start > position);
    std::size_t at = static_cast<std::size_t>(position - block->start);
    for (const unsigned char byte : b) {
        // A word can straddle two blocks; its remaining bytes go at the start of the next one.
        if (at == block->size) {
            ++block;
            at = 0;
        }
        block->bytes.data()[at++] = static_cast<char>(byte);
    }
}

void PatchableOutput::WriteTo(unFile& file)
{
    // A failed write is remembered by the file and makes its Close fail.
    for (Block& block : m_blocks) {
        // Only the last block can be partly filled.
        const std::size_t used = block.bytes.data() == m_bytes ? m_fill : block.size;
        file.Write(block.bytes.data(), static_cast<std::uint32_t>(used));
        block.bytes.reset();
    }
    Clear();
}

void PatchableOutput::Clear()
{
    std::vector<Block>().swap(m_blocks);
    m_bytes = nullptr;
    m_room = m_fill = 0;
    m_start = 0;
}

} // namespace vorn
