/*
 * Stores an array's elements in one of two forms and reads either through unItem. In kept form
 * each element is a 64-bit tagged word in a pooled block: ints and floats sit in the high half,
 * texts are CompactText words and nested records plain pointers. In list form elements are
 * unRecord nodes linked through Head and Tail as in a class. An array starts with no nodes, so
 * appends fill slots; once makeNodesNow has turned the slots into nodes, Head is set and every
 * later append makes a node. Items yields unItems that answer type and value without building
 * nodes.
 */
#include "engine/unRecord.h"

#include "engine/Unparstypes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vorn {

namespace {

// A kept element in one word: the low three bits say what it is.
constexpr std::uint64_t kNodeTag = 0;  // the rest is an unRecord*
constexpr std::uint64_t kIntTag = 1;   // the value in the high half
constexpr std::uint64_t kFloatTag = 2; // the value's bits in the high half
// 3 and 4 are a CompactText's own word (a block or inline bytes).

constexpr std::uint32_t kFirstCapacity = 4;

// The tag is the low three bits, so a node pointer, tag 0, works only while node addresses are
// multiples of 8.
std::uint64_t tagOf(std::uint64_t slot) { return slot & CompactText::kTagMask; }
std::uint32_t highHalf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }
std::uint64_t withHighHalf(std::uint32_t bits, std::uint64_t tag) { return std::uint64_t{bits} << 32 | tag; }
unRecord* nodeOf(std::uint64_t slot) { return reinterpret_cast<unRecord*>(slot); }
std::int32_t sizeOf(std::uint64_t slot) { return tagOf(slot) == kNodeTag ? nodeOf(slot)->Size : 1; }

void freeSlot(std::uint64_t slot)
{
    const std::uint64_t tag = tagOf(slot);
    if (tag == CompactText::kBlockTag || tag == CompactText::kInlineTag)
        CompactText::adopt(slot); // its destructor gives the block back
}

} // namespace

unArray::unArray(unRecord* parent) : unContainer(parent, rtArray) {}

unArray::~unArray()
{
    Clear();
    // Room reserved for elements that never came (a read that failed).
    if (m_slots)
        freeNode(m_slots, std::size_t{room()} * sizeof(std::uint64_t));
}

// m_roomShift encodes the room: for a power of two it is log2(room) + 1, e.g. 8 gives 4, and 0
// marks room equal to Count. room must be at least Count, since Count slots are copied. The old
// block is freed before m_roomShift changes because room() must still report its size.
void unArray::resizeStorage(std::uint32_t room, bool exact)
{
    std::uint64_t* slots = room ? static_cast<std::uint64_t*>(allocNode(std::size_t{room} * sizeof(std::uint64_t))) : nullptr;
    if (m_slots) {
        if (slots)
            std::memcpy(slots, m_slots, std::size_t{Count} * sizeof(std::uint64_t));
        freeNode(m_slots, std::size_t{this->room()} * sizeof(std::uint64_t));
    }
    m_slots = slots;
    m_roomShift = exact ? 0 : static_cast<std::uint8_t>(std::countr_zero(room) + 1);
}

// Reserve(5) gives room 8; a request within the current room changes nothing.
void unArray::Reserve(std::uint32_t count)
{
    // A list of nodes stays one; room is for kept values only.
    if (Head || count == 0 || (m_slots && count <= room()))
        return;
    resizeStorage(std::bit_ceil(count), false);
}

void unArray::FitStorage()
{
    if (!m_slots || m_roomShift == 0)
        return;
    if (Count == room())
        m_roomShift = 0; // full already: nothing to copy
    else
        resizeStorage(Count, true);
}

// Growth doubles: a full room of 4 goes to 8, and a full exact room of 5 goes to bit_ceil(6) = 8.
void unArray::appendSlot(std::uint64_t slot)
{
    if (!m_slots)
        resizeStorage(kFirstCapacity, false);
    else if (Count == room())
        resizeStorage(std::bit_ceil(Count + 1), false);
    m_slots[Count++] = slot;
}

void unArray::AppendInt(std::int32_t value)
{
    if (Head) {
        auto* node = new unInt(nullptr);
        node->Value = value;
        linkChild(node);
    } else {
        appendSlot(withHighHalf(static_cast<std::uint32_t>(value), kIntTag));
    }
    ++Size;
}

void unArray::AppendFloat(float value)
{
    if (Head) {
        auto* node = new unFloat(nullptr);
        node->Value = value;
        linkChild(node);
    } else {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        appendSlot(withHighHalf(bits, kFloatTag));
    }
    ++Size;
}

void unArray::AppendString(std::string_view value)
{
    if (Head) {
        auto* node = new unStr(nullptr);
        node->Value = value;
        linkChild(node);
    } else {
        // The slot takes over the text's memory: release_raw keeps text's destructor from freeing
        // what freeSlot or makeNodesNow later adopts back.
        CompactText text(value);
        appendSlot(text.raw());
        text.release_raw();
    }
    ++Size;
}

void unArray::addElement(unRecord* node)
{
    if (!node)
        return;
    // Once nodes were made for the elements, the array stays a list.
    if (Head)
        linkChild(node);
    else
        keepNode(node);
}

void unArray::keepNode(unRecord* node)
{
    node->Parent = this;
    node->Next = node->Prev = nullptr;
    appendSlot(reinterpret_cast<std::uint64_t>(node));
}

// Only tag-0 words can equal a pointer, so an int or float slot is never matched; false when node
// is not kept here.
bool unArray::dropSlot(unRecord* node)
{
    std::uint64_t* end = m_slots + Count;
    std::uint64_t* at = std::find(m_slots, end, reinterpret_cast<std::uint64_t>(node));
    if (at == end)
        return false;
    const auto index = at - m_slots;
    // Exact room would shrink with Count; a power of two stays what it is.
    if (m_roomShift == 0)
        resizeStorage(std::bit_ceil(Count), false);
    // Pointers are taken again because the resize may have moved the block; memmove keeps the
    // later elements in order.
    at = m_slots + index;
    end = m_slots + Count;
    std::memmove(at, at + 1, static_cast<std::size_t>(end - at - 1) * sizeof(std::uint64_t));
    --Count;
    return true;
}

// Returns the records taken as Size counts them, a kept value one each. Nodes leave without parent
// for the caller to delete, texts are freed now, and the array is left empty in kept form.
std::int32_t unArray::takeItems(std::vector<unRecord*>& pending)
{
    std::int32_t taken = 0;
    for (std::uint32_t i = 0; i < Count; ++i) {
        const std::uint64_t slot = m_slots[i];
        taken += sizeOf(slot);
        if (tagOf(slot) == kNodeTag) {
            unRecord* n = nodeOf(slot);
            n->Parent = nullptr;
            pending.push_back(n);
        } else {
            freeSlot(slot);
        }
    }
    freeNode(m_slots, std::size_t{room()} * sizeof(std::uint64_t));
    m_slots = nullptr;
    m_roomShift = 0;
    Count = 0;
    return taken;
}

// The storage is detached first so linkChild builds the list from empty. linkChild puts each node
// at Head, so the first slot ends as Tail and the last as Head; Items and GetNode walk from Tail,
// keeping the order.
void unArray::makeNodesNow()
{
    std::uint64_t* slots = m_slots;
    const std::uint32_t count = Count;
    const std::uint32_t capacity = room();
    m_slots = nullptr;
    m_roomShift = 0;
    Count = 0;
    // Made without a parent, each counts only itself: the sizes above stay as they are.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t slot = slots[i];
        unRecord* node;
        switch (tagOf(slot)) {
        case kNodeTag:
            node = nodeOf(slot);
            break;
        case kIntTag: {
            auto* n = new unInt(nullptr);
            n->Value = static_cast<std::int32_t>(highHalf(slot));
            node = n;
            break;
        }
        case kFloatTag: {
            auto* n = new unFloat(nullptr);
            const std::uint32_t bits = highHalf(slot);
            std::memcpy(&n->Value, &bits, 4);
            node = n;
            break;
        }
        default: {
            auto* n = new unStr(nullptr);
            n->Value = CompactText::adopt(slot);
            node = n;
            break;
        }
        }
        linkChild(node);
    }
    freeNode(slots, std::size_t{capacity} * sizeof(std::uint64_t));
}

unItemRange unArray::Items() const
{
    if (isKept())
        return {{m_slots, nullptr}, {m_slots + Count, nullptr}};
    return {{nullptr, Tail}, {nullptr, nullptr}};
}

std::string unArray::arrayText() const
{
    // Two ints 1 and 2 give "{ 1, 2 }"; an empty array gives "{  }".
    std::string out = "{ ";
    bool first = true;
    for (const unItem item : Items()) {
        if (!first)
            out += ", ";
        first = false;
        out += item.ValueText();
    }
    out += " }";
    return out;
}

void unContainer::makeNodes() const
{
    // A container is never made const, only seen through const pointers.
    const_cast<unArray*>(static_cast<const unArray*>(this))->makeNodesNow();
}

const unRecord* unItem::slotNode() const
{
    return tagOf(*m_slot) == kNodeTag ? nodeOf(*m_slot) : nullptr;
}

RecordType unItem::Type() const
{
    if (!m_slot)
        return m_node->Type;
    switch (tagOf(*m_slot)) {
    case kNodeTag: return nodeOf(*m_slot)->Type;
    case kIntTag: return rtInt;
    case kFloatTag: return rtFloat;
    default: return rtString;
    }
}

// The caller must check Type first: the high half is read as an int whatever the tag.
std::int32_t unItem::Int() const
{
    if (const unRecord* n = Node())
        return static_cast<const unInt*>(n)->Value;
    return static_cast<std::int32_t>(highHalf(*m_slot));
}

float unItem::Float() const
{
    if (const unRecord* n = Node())
        return static_cast<const unFloat*>(n)->Value;
    const std::uint32_t bits = highHalf(*m_slot);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::string_view unItem::Text() const
{
    if (const unRecord* n = Node())
        return static_cast<const unStr*>(n)->Value.view();
    return CompactText::viewOf(m_slot);
}

const unArray* unItem::Array() const
{
    return static_cast<const unArray*>(Node());
}

// Kept values use the same formatting as the matching nodes, so the text does not depend on the
// form.
std::string unItem::ValueText() const
{
    if (const unRecord* n = Node())
        return n->ValueText();
    switch (Type()) {
    case rtInt: return IntText(Int());
    case rtFloat: return FloatText(Float());
    case rtString: return QuoteString(Text());
    // Containers among the elements are nodes, answered above.
    case rtArray:
    case rtClass: break;
    }
    return {};
}

} // namespace vorn
