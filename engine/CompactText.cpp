#include "engine/CompactText.h"

#include "engine/NodePool.h"

#include <cstring>
#include <ostream>

namespace vorn {

void CompactText::assignBlock(std::string_view text)
{
    auto* b = static_cast<Block*>(allocNode(blockBytes(text.size())));
    b->size = static_cast<std::uint32_t>(text.size());
    std::memcpy(b->bytes, text.data(), text.size());
    b->bytes[text.size()] = '\0';
    // Made before the old text goes, so assigning a view of this text itself is safe.
    release();
    m_raw = reinterpret_cast<std::uint64_t>(b) | kBlockTag;
}

void CompactText::releaseBlock() noexcept
{
    Block* b = reinterpret_cast<Block*>(m_raw & ~kTagMask);
    freeNode(b, blockBytes(b->size));
}

std::ostream& operator<<(std::ostream& out, const CompactText& text)
{
    return out << text.view();
}

} // namespace vorn
