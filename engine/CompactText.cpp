#include "engine/CompactText.h"

#include "engine/NodePool.h"

#include <cstring>
#include <ostream>

namespace vorn {

void CompactText::assign(std::string_view text)
{
    std::uint64_t raw;
    if (text.size() <= kInlineMax) {
        raw = kInlineTag | (static_cast<std::uint64_t>(text.size()) << 3);
        std::memcpy(reinterpret_cast<char*>(&raw) + 1, text.data(), text.size());
    } else {
        auto* b = static_cast<Block*>(allocNode(blockBytes(text.size())));
        b->size = static_cast<std::uint32_t>(text.size());
        std::memcpy(b->bytes, text.data(), text.size());
        b->bytes[text.size()] = '\0';
        raw = reinterpret_cast<std::uint64_t>(b) | kBlockTag;
    }
    // Made before the old text goes, so assigning a view of this text itself is safe.
    release();
    m_raw = raw;
}

void CompactText::release() noexcept
{
    if ((m_raw & kTagMask) != kBlockTag)
        return;
    Block* b = reinterpret_cast<Block*>(m_raw & ~kTagMask);
    freeNode(b, blockBytes(b->size));
}

std::ostream& operator<<(std::ostream& out, const CompactText& text)
{
    return out << text.view();
}

} // namespace vorn
