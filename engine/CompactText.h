// The text of a tree node (a name, a string value, a parent-class name) in one word: up to seven
// bytes inline, longer text in a block of the node pool. A tree of millions of nodes would
// otherwise pay a whole std::string, four words, for every short name.
#pragma once

#include <bit>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vorn {

class CompactText {
public:
    static_assert(std::endian::native == std::endian::little, "inline bytes follow the tag byte");

    CompactText() noexcept = default;
    CompactText(std::string_view text) { assign(text); }
    CompactText(const CompactText& other) { assign(other.view()); }
    CompactText(CompactText&& other) noexcept : m_raw(other.m_raw) { other.m_raw = kEmpty; }
    CompactText& operator=(const CompactText& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept
    {
        std::swap(m_raw, other.m_raw);
        return *this;
    }
    CompactText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    ~CompactText() { release(); }

    std::string_view view() const noexcept { return viewOf(&m_raw); }
    // The text of a stored word (tag 3 or 4) where it lies; inline bytes are read in place.
    static std::string_view viewOf(const std::uint64_t* raw) noexcept
    {
        if ((*raw & kTagMask) == kInlineTag)
            return {reinterpret_cast<const char*>(raw) + 1, static_cast<std::size_t>((*raw & 0xFF) >> 3)};
        const auto* b = reinterpret_cast<const Block*>(*raw & ~kTagMask);
        return {b->bytes, b->size};
    }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    const char* data() const noexcept { return isInline() ? inlineBytes() : block()->bytes; }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return m_raw == kEmpty; }
    void clear() noexcept
    {
        release();
        m_raw = kEmpty;
    }
    void assign(std::string_view text)
    {
        if (text.size() > kInlineMax) {
            assignBlock(text);
            return;
        }
        // Built in a register: most names are short, and a call to memcpy would cost more.
        std::uint64_t raw = kInlineTag | (static_cast<std::uint64_t>(text.size()) << 3);
        for (std::size_t i = 0; i < text.size(); ++i)
            raw |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * (i + 1));
        release();
        m_raw = raw;
    }
    void assign(const char* text, std::size_t size) { assign(std::string_view(text, size)); }

    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, const CompactText& b) noexcept { return a.view() == b.view(); }

    friend std::string operator+(const CompactText& a, std::string_view b)
    {
        std::string out(a.view());
        out += b;
        return out;
    }
    friend std::string operator+(std::string_view a, const CompactText& b)
    {
        std::string out(a);
        out += b.view();
        return out;
    }

    // The word as stored, for containers that keep texts beside other values in one word each.
    // Tags 3 (block) and 4 (inline) only; the word taken over is owned by the new text.
    std::uint64_t raw() const noexcept { return m_raw; }
    static CompactText adopt(std::uint64_t raw) noexcept
    {
        CompactText t;
        t.m_raw = raw;
        return t;
    }
    std::uint64_t release_raw() noexcept
    {
        const std::uint64_t r = m_raw;
        m_raw = kEmpty;
        return r;
    }

    static constexpr std::uint64_t kTagMask = 7;
    static constexpr std::uint64_t kBlockTag = 3;
    static constexpr std::uint64_t kInlineTag = 4;
    static constexpr std::uint64_t kEmpty = kInlineTag;
    static constexpr std::size_t kInlineMax = 7;

private:
    struct Block {
        std::uint32_t size;
        char bytes[1]; // size bytes, then a zero
    };

    static std::size_t blockBytes(std::size_t size) noexcept { return sizeof(std::uint32_t) + size + 1; }
    bool isInline() const noexcept { return (m_raw & kTagMask) == kInlineTag; }
    const char* inlineBytes() const noexcept { return reinterpret_cast<const char*>(&m_raw) + 1; }
    const Block* block() const noexcept { return reinterpret_cast<const Block*>(m_raw & ~kTagMask); }
    void release() noexcept
    {
        if ((m_raw & kTagMask) == kBlockTag)
            releaseBlock();
    }
    void releaseBlock() noexcept;
    void assignBlock(std::string_view text);

    std::uint64_t m_raw = kEmpty;
};

std::ostream& operator<<(std::ostream& out, const CompactText& text);

} // namespace vorn
