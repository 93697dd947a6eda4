/*
 * Builds the record tree and keeps its counts right. Each record's Size counts itself and all its
 * descendants: the constructor adds 1 up the Parent chain, the destructor takes it off again, and
 * linking, detaching and clearing move whole subtree counts. Containers push children at Head, so
 * Tail is the oldest; arrays may keep values packed instead, handled by unArray. Deletion goes
 * through a destroying delete that picks the pooled block size by Type, and through
 * DeleteDetached, which frees subtrees without recursion. The rest formats numbers and finds
 * records by path, depth or case-insensitive name.
 */
#include "engine/unRecord.h"

#include "engine/Unparser.h"
#include "engine/Unparstypes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace vorn {

unRecord::unRecord(unRecord* parent, RecordType type) : Parent(parent), Type(type)
{
    AddSize(1);
}

unRecord::~unRecord()
{
    SubSize(1);
}

// The block size given to freeNode comes from Type, matching the pooled size of each concrete
// class fixed by the static_asserts below.
void unRecord::operator delete(unRecord* node, std::destroying_delete_t) noexcept
{
    switch (node->Type) {
    case rtClass:
        static_cast<unClass*>(node)->~unClass();
        freeNode(node, sizeof(unClass));
        break;
    case rtArray:
        static_cast<unArray*>(node)->~unArray();
        freeNode(node, sizeof(unArray));
        break;
    case rtString:
        static_cast<unStr*>(node)->~unStr();
        freeNode(node, sizeof(unStr));
        break;
    case rtInt:
        static_cast<unInt*>(node)->~unInt();
        freeNode(node, sizeof(unInt));
        break;
    case rtFloat:
        static_cast<unFloat*>(node)->~unFloat();
        freeNode(node, sizeof(unFloat));
        break;
    }
}

void unRecord::AddChild(unRecord* node)
{
    if (!node || (Type != rtClass && Type != rtArray))
        return;
    // A node made with a parent already counts in that chain. A new unInt(cls) raised cls.Size by
    // 1, so AddChild on cls adds nothing. A node made without parent is added with its Size, and
    // one made under another record has its Size moved from that chain to this one.
    unRecord* const maker = node->Parent;
    linkUncounted(node);
    if (maker == this)
        return;
    if (maker)
        maker->SubSize(node->Size);
    AddSize(node->Size);
}

void unRecord::linkUncounted(unRecord* node)
{
    if (Type == rtClass)
        static_cast<unContainer*>(this)->linkChild(node);
    else if (Type == rtArray)
        static_cast<unArray*>(this)->addElement(node);
}

void unRecord::RemoveChild(unRecord* node)
{
    if (Type != rtClass && Type != rtArray)
        return;
    if (std::unique_ptr<unRecord> gone = static_cast<unContainer*>(this)->Detach(node))
        DeleteDetached(gone.release());
}

std::string unRecord::ValueText() const
{
    switch (Type) {
    case rtArray:
        return static_cast<const unArray*>(this)->arrayText();
    case rtString:
        return QuoteString(static_cast<const unStr*>(this)->Value);
    case rtInt:
        return IntText(static_cast<const unInt*>(this)->Value);
    case rtFloat:
        return FloatText(static_cast<const unFloat*>(this)->Value);
    case rtClass:
        break;
    }
    return {};
}

// Walks from this record up to the root, so one call keeps every ancestor's subtree count right;
// SubSize does the same in reverse.
void unRecord::AddSize(std::int32_t n)
{
    for (unRecord* r = this; r; r = r->Parent)
        r->Size += n;
}

void unRecord::SubSize(std::int32_t n)
{
    for (unRecord* r = this; r; r = r->Parent)
        r->Size -= n;
}

unContainer::~unContainer()
{
    Clear();
}

// Pushes at Head: after linking a, b and c, Head is c and Tail a. Parent is set, but no Size
// changes; callers do the counting.
void unContainer::linkChild(unRecord* node)
{
    if (!node)
        return;
    node->Parent = this;
    node->Next = Head;
    node->Prev = nullptr;
    if (Head)
        Head->Prev = node;
    else
        Tail = node;
    Head = node;
    ++Count;
}

// The children leave without parent or links and go on pending; the sum of their Size is returned
// but not subtracted, which is left to the caller.
std::int32_t unContainer::TakeChildren(unContainer* c, std::vector<unRecord*>& pending)
{
    if (c->Type == rtArray && static_cast<unArray*>(c)->isKept())
        return static_cast<unArray*>(c)->takeItems(pending);
    std::int32_t taken = 0;
    for (unRecord* n = c->Head; n;) {
        unRecord* older = n->Next;
        taken += n->Size;
        n->Parent = nullptr;
        n->Next = n->Prev = nullptr;
        pending.push_back(n);
        n = older;
    }
    c->Head = c->Tail = nullptr;
    c->Count = 0;
    return taken;
}

namespace {

bool hasChildren(const unRecord* n)
{
    return (n->Type == rtClass || n->Type == rtArray) && static_cast<const unContainer*>(n)->Count;
}

} // namespace

// An explicit stack keeps very deep trees from exhausting the call stack. Each container's
// children are taken before it is deleted, so their Parent is null, their destructors subtract
// only from themselves, and the container's own Clear finds nothing left.
void DeleteDetached(unRecord* root)
{
    if (!hasChildren(root)) {
        delete root;
        return;
    }
    std::vector<unRecord*> pending{root};
    while (!pending.empty()) {
        unRecord* n = pending.back();
        pending.pop_back();
        if (hasChildren(n))
            unContainer::TakeChildren(static_cast<unContainer*>(n), pending);
        delete n;
    }
}

void unContainer::unlinkNode(unRecord* node)
{
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        Head = node->Next;
    if (node->Next)
        node->Next->Prev = node->Prev;
    else
        Tail = node->Prev;
    --Count;
}

unRecord* unContainer::Append(std::unique_ptr<unRecord> node)
{
    unRecord* child = node.release();
    AddChild(child);
    return child;
}

std::unique_ptr<unRecord> unContainer::Detach(unRecord* node)
{
    if (!node || node->Parent != this)
        return nullptr;
    if (Type == rtArray && static_cast<unArray*>(this)->isKept()) {
        if (!static_cast<unArray*>(this)->dropSlot(node))
            return nullptr;
    } else {
        unlinkNode(node);
    }
    node->Parent = nullptr;
    node->Next = node->Prev = nullptr;
    SubSize(node->Size);
    return std::unique_ptr<unRecord>(node);
}

void unContainer::Clear()
{
    if (!Count)
        return;
    std::vector<unRecord*> pending;
    pending.reserve(Head ? Count : 0);
    // Taking every child at once lets their destructors, seeing no Parent, skip walking up through
    // this container one by one; a single SubSize follows.
    const std::int32_t removed = TakeChildren(this, pending);
    for (unRecord* n : pending)
        DeleteDetached(n);
    // One pass up the ancestors for the whole list instead of one per node.
    SubSize(removed);
}

unRecord* unContainer::GetNode(std::uint32_t i) const
{
    if (i >= Count)
        return nullptr;
    if (!Tail)
        makeNodes();
    unRecord* n;
    // Index 0 is Tail, the oldest; the walk starts from the nearer end. With Count 10, i = 3 takes
    // three steps from Tail and i = 7 two from Head.
    if (i < Count / 2) {
        n = Tail;
        for (std::uint32_t k = 0; n && k < i; ++k)
            n = n->Prev;
    } else {
        n = Head;
        for (std::uint32_t k = Count - 1 - i; n && k > 0; --k)
            n = n->Next;
    }
    return n;
}

unClass::unClass(unRecord* parent) : unContainer(parent, rtClass) {}

std::string unClass::ChildValueText(const unRecord* node) const
{
    return node ? node->ValueText() : std::string();
}

unStr::unStr(unRecord* parent) : unRecord(parent, rtString) {}
unInt::unInt(unRecord* parent) : unRecord(parent, rtInt) {}
unFloat::unFloat(unRecord* parent) : unRecord(parent, rtFloat) {}

// Every node fits a pooled block without padding of its own.
static_assert(sizeof(unInt) == 48 && sizeof(unFloat) == 48 && sizeof(unStr) == 48);
static_assert(sizeof(unArray) == 72 && sizeof(unClass) == 80);

std::string IntText(std::int32_t value)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

namespace {

// Digits of a number's text without its leading zeros, up to any exponent.
int significantDigits(const char* first, const char* last)
{
    int n = 0;
    for (; first != last && *first != 'e'; ++first)
        if (*first >= '0' && *first <= '9' && (n > 0 || *first != '0'))
            ++n;
    return n;
}

bool readsBack(std::string_view text, float value)
{
    const float back = TextToFloat(text);
    return std::memcmp(&back, &value, sizeof value) == 0;
}

// "%f" of a finite float. Below 2^24 in magnitude a float is an integer times a power of two at most
// 1, so the value times 10^6, rounded half to even, is found in integers; larger ones go to to_chars.
std::string sixDecimals(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // A normal float is (mantissa | 2^23) * 2^(exponent - 150), a subnormal mantissa * 2^-149. A
    // negative shift means 2^24 or more, which to_chars prints exactly in fixed form.
    const int exponent = static_cast<int>(bits >> 23 & 0xFF);
    std::uint64_t mantissa = bits & 0x7FFFFF;
    int shift = 149; // value = mantissa / 2^shift
    if (exponent != 0) {
        mantissa |= 0x800000;
        shift = 150 - exponent;
    }
    char out[64];
    if (shift < 0) {
        const auto end = std::to_chars(out, out + sizeof out, static_cast<double>(value), std::chars_format::fixed, 6);
        return std::string(out, end.ptr);
    }
    // The quotient is rounded half to even. For 1.5f the mantissa is 0xC00000 and the shift 23, so
    // scaled >> 23 is 1500000 with no rest, giving "1.500000". With a shift of 64 or more q stays
    // 0.
    const std::uint64_t scaled = mantissa * 1000000; // below 2^44
    std::uint64_t q = 0;                             // below 2^-64 times that rounds to 0
    if (shift == 0) {
        q = scaled;
    } else if (shift < 64) {
        q = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (q & 1)))
            ++q;
    }
    char* p = out;
    // The sign comes from the bit, so -0.0f and negatives that round to zero print as "-0.000000".
    if (bits >> 31)
        *p++ = '-';
    p = std::to_chars(p, out + sizeof out, q / 1000000).ptr;
    *p++ = '.';
    auto fraction = static_cast<std::uint32_t>(q % 1000000);
    for (int i = 5; i >= 0; --i) {
        p[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return std::string(out, p + 6);
}

} // namespace

std::string FloatText(float value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    const double wide = value;
    // The shortest fixed text that reads back tells whether six decimals do, without reading any text
    // back: where it needs at most six, the correctly rounded "%f" reads back too.
    char buf[64];
    // 1e-7f has the shortest fixed text "0.0000001", seven decimals, so it goes to the loop, where
    // precision 1 gives "1e-07", which reads back.
    const auto shortest = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    const char* dot = std::find(buf, shortest.ptr, '.');
    if (dot == shortest.ptr || shortest.ptr - dot - 1 <= 6)
        return sixDecimals(value);
    // Else "%g" with the fewest digits that read back. The reader rounds a text twice, to double and
    // then to float, so at a few values that takes one digit more or one less than the shortest.
    for (int p = std::max(1, significantDigits(buf, shortest.ptr) - 1); p <= 9; ++p) {
        const auto text = std::to_chars(buf, buf + sizeof buf, wide, std::chars_format::general, p);
        if (readsBack({buf, static_cast<std::size_t>(text.ptr - buf)}, value))
            return std::string(buf, text.ptr);
    }
    return sixDecimals(value); // unreachable: nine significant digits always identify a float
}

std::string LowerName(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

namespace {

// Only name is lowered, so key must already be lower case: "Foo" matches "foo" but not "Foo".
bool lowerEquals(std::string_view name, std::string_view key)
{
    if (name.size() != key.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != key[i])
            return false;
    }
    return true;
}

} // namespace

// Each name from the root down is followed by '/', then suffix; a child "b" of root "a" gives
// "a/b/" plus suffix.
std::string RecordPath(const unRecord* node, std::string_view suffix)
{
    std::vector<const unRecord*> chain;
    for (const unRecord* r = node; r; r = r->Parent)
        chain.push_back(r);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += (*it)->Name;
        out += '/';
    }
    out += suffix;
    return out;
}

std::int32_t NestingDepth(const unRecord* node)
{
    std::int32_t depth = 0;
    for (const unRecord* r = node ? node->Parent : nullptr; r; r = r->Parent)
        ++depth;
    return depth;
}

// Counts container levels with node as level 1: a class holding an array that holds an array gives
// 3. A non-container gives 0, and a virtual container is skipped with everything below it.
std::int32_t BodyLevels(const unRecord* node)
{
    struct Level {
        const unRecord* node;
        std::int32_t depth;
    };
    std::int32_t deepest = 0;
    std::vector<Level> pending{{node, 1}};
    while (!pending.empty()) {
        const Level at = pending.back();
        pending.pop_back();
        const unRecord* n = at.node;
        if (!n || (n->Type != rtClass && n->Type != rtArray) || static_cast<const unContainer*>(n)->IsVirtual)
            continue;
        deepest = std::max(deepest, at.depth);
        if (n->Type == rtArray) {
            // Kept values bring no level; walking the items makes no nodes of them.
            for (const unItem item : static_cast<const unArray*>(n)->Items())
                if (item.Type() == rtArray)
                    pending.push_back({item.Array(), at.depth + 1});
        } else {
            for (const unRecord* child = static_cast<const unClass*>(n)->Head; child; child = child->Next)
                pending.push_back({child, at.depth + 1});
        }
    }
    return deepest;
}

// Depth first: each class's children are tried newest first, each node before its subtree, and
// only classes are entered, never arrays.
unRecord* FindRecord(const unClass* cls, std::string_view key)
{
    if (!cls)
        return nullptr;
    for (unRecord* n = cls->Head; n; n = n->Next) {
        if (lowerEquals(n->Name, key))
            return n;
        if (n->Type == rtClass)
            if (unRecord* found = FindRecord(static_cast<const unClass*>(n), key))
                return found;
    }
    return nullptr;
}

} // namespace vorn
