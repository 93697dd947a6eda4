// The in-memory configuration tree: classes holding entries and subclasses, arrays holding values.
#pragma once

#include "engine/CompactText.h"
#include "engine/NodePool.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The kind of a node. A switch over it names every kind, so the compiler finds one that a new kind misses.
enum RecordType : std::uint8_t { rtArray = 0, rtClass = 1, rtInt = 2, rtFloat = 3, rtString = 4 };

class unContainer;

class unRecord {
public:
    unRecord* Parent = nullptr;  // container this node was constructed under
    unRecord* Next = nullptr;    // older neighbour
    unRecord* Prev = nullptr;    // newer neighbour
    CompactText Name;
    std::int32_t Size = 0;       // live nodes of this subtree, itself included
    RecordType Type = rtArray;

    unRecord(const unRecord&) = delete;
    unRecord& operator=(const unRecord&) = delete;
    ~unRecord();

    // Nodes carry no table of virtual functions, a word in every node of the tree: the operations
    // below choose by Type, and deleting any node runs the destructor of the kind that Type names.
    static void* operator new(std::size_t size) { return allocNode(size); }
    static void operator delete(unRecord* node, std::destroying_delete_t) noexcept;
    // Only for a constructor that fails.
    static void operator delete(void* block, std::size_t size) noexcept { freeNode(block, size); }

    // Takes ownership of a node that is in no list and makes it the newest child, its subtree counted here
    // and in every ancestor: a node made under this container is counted already, one made elsewhere
    // leaves its maker's count. Entries ignore it.
    void AddChild(unRecord* node);
    // Unlinks and deletes a child with its subtree; none is ignored. Entries ignore it.
    void RemoveChild(unRecord* node);
    // The value as the editor shows and the text writer writes it; empty for classes.
    std::string ValueText() const;

    std::int32_t GetSize() const { return Size; }
    void AddSize(std::int32_t n);
    void SubSize(std::int32_t n);

protected:
    unRecord(unRecord* parent, RecordType type);

private:
    // The link alone, for builders that count a subtree once it is final.
    friend void AdoptFinished(unContainer* into, unRecord* node);
    friend class OpenContainer;
    void linkUncounted(unRecord* node);
};

// The list shared by classes and arrays: newest at Head, oldest at Tail, so walks in file order are linear.
class unContainer : public unRecord {
protected:
    // An array's room for kept values, here where it fills the node's padding: 0 when the room is
    // exactly Count, else the room is 1 << (m_roomShift - 1).
    std::uint8_t m_roomShift = 0;

public:
    // Of a class only: declared without a body. Kept here, where it fills the node's padding too.
    bool IsVirtual = false;
    std::uint32_t Count = 0;
    unRecord* Head = nullptr;  // newest child
    unRecord* Tail = nullptr;  // oldest child: start of a walk in file order (follow Prev)

    ~unContainer();
    // Deletes every child, newest first.
    void Clear();
    std::uint32_t GetCount() const { return Count; }
    // Child i counted from the oldest; none when i >= Count.
    unRecord* GetNode(std::uint32_t i) const;
    // The oldest child, then each newer one through Prev.
    unRecord* First() const
    {
        // Only an array that keeps its elements as values has a count and no list.
        if (!Tail && Count)
            makeNodes();
        return Tail;
    }

    // AddChild for an owned node; gives the child.
    unRecord* Append(std::unique_ptr<unRecord> node);
    // Unlinks a child, whose subtree is then no longer counted here or above; none when node is no child.
    std::unique_ptr<unRecord> Detach(unRecord* node);

    // Detaches every child into pending, each then counting only itself; gives the nodes they counted.
    static std::int32_t TakeChildren(unContainer* c, std::vector<unRecord*>& pending);

protected:
    using unRecord::unRecord;
    void linkChild(unRecord* node);
    void unlinkNode(unRecord* node);

private:
    friend class unRecord;
    void makeNodes() const;
};

// Deletes a subtree that is in no list, without recursion, so depth costs no stack.
void DeleteDetached(unRecord* root);

class unClass : public unContainer {
public:
    CompactText Inherits;        // parent-class name as written; never resolved
    void* TreeNode = nullptr;    // the editor's tree-view node showing this class

    explicit unClass(unRecord* parent);
    unRecord* GetChild(std::uint32_t i) const { return GetNode(i); }
    // The value text of any node (empty for none); used by the entry grid.
    std::string ChildValueText(const unRecord* node) const;
};

class unArray;

// One element of an array, as readers and writers see it whether the array keeps it as a value or
// as a node. Valid while the array is not changed.
class unItem {
public:
    RecordType Type() const;
    std::int32_t Int() const;       // rtInt
    float Float() const;            // rtFloat
    std::string_view Text() const;  // rtString
    // The element's node when it is one (nested arrays always are); none for a kept value.
    const unRecord* Node() const { return m_slot ? slotNode() : m_node; }
    const unArray* Array() const;   // rtArray
    std::string ValueText() const;

private:
    friend class unItemIterator;
    unItem(const std::uint64_t* slot, const unRecord* node) : m_slot(slot), m_node(node) {}
    const unRecord* slotNode() const;
    const std::uint64_t* m_slot; // a kept element, or none
    const unRecord* m_node;      // a node element
};

class unItemIterator {
public:
    unItemIterator(const std::uint64_t* slot, const unRecord* node) : m_slot(slot), m_node(node) {}
    unItem operator*() const { return {m_slot, m_node}; }
    unItemIterator& operator++()
    {
        if (m_slot)
            ++m_slot;
        else
            m_node = m_node->Prev;
        return *this;
    }
    bool operator==(const unItemIterator& other) const = default;

private:
    const std::uint64_t* m_slot;
    const unRecord* m_node;
};

struct unItemRange {
    unItemIterator first, last;
    unItemIterator begin() const { return first; }
    unItemIterator end() const { return last; }
};

// Readers keep integers, floats and strings in one word each, not as nodes: an array element
// would otherwise cost a whole node. Nested arrays, and any node added with AddChild, stay nodes
// among the values, and Head and Tail stay none until code walks the node list (First, GetItem,
// GetNode): that turns the values into nodes once, and the array is a list from then on.
class unArray : public unContainer {
public:
    explicit unArray(unRecord* parent);
    ~unArray();
    unRecord* GetItem(std::uint32_t i) const { return GetNode(i); }

    // The elements from the oldest, without making nodes.
    unItemRange Items() const;

    // For an array being built: each adds the newest element, counted in this array alone (as
    // AdoptFinished counts a node), so its container is counted when the array is finished.
    void AppendInt(std::int32_t value);
    void AppendFloat(float value);
    void AppendString(std::string_view value);
    void Reserve(std::uint32_t count);
    // Gives back room reserved beyond the elements.
    void FitStorage();

private:
    friend class unRecord;
    friend class unContainer;
    friend class unItem;
    bool isKept() const { return m_slots != nullptr; }
    std::uint32_t room() const { return m_roomShift ? std::uint32_t{1} << (m_roomShift - 1) : Count; }
    void addElement(unRecord* node);
    // Drops a kept node's slot; false when node is not among the slots.
    bool dropSlot(unRecord* node);
    void keepNode(unRecord* node);
    std::string arrayText() const;
    void appendSlot(std::uint64_t slot);
    // Room for a power of two of values, or for exactly Count when exact.
    void resizeStorage(std::uint32_t room, bool exact);
    // Detaches every kept element: nodes go to pending, counting only themselves; values are freed.
    // Gives the nodes the elements counted.
    std::int32_t takeItems(std::vector<unRecord*>& pending);
    void makeNodesNow();

    std::uint64_t* m_slots = nullptr;
};

class unStr : public unRecord {
public:
    CompactText Value;
    explicit unStr(unRecord* parent);
};

class unInt : public unRecord {
public:
    std::int32_t Value = 0;
    explicit unInt(unRecord* parent);
};

class unFloat : public unRecord {
public:
    float Value = 0.0f;
    explicit unFloat(unRecord* parent);
};

// For readers that build a subtree in one pass. Nodes made with no parent walk no ancestors when
// constructed; each is counted in its container alone once its subtree is final, and a container's
// count reaches its own parent when it closes, so a load costs no walk per node and depth.
// A finished node (a value, a whole array) becomes into's newest child, counted.
inline void AdoptFinished(unContainer* into, unRecord* node)
{
    into->linkUncounted(node);
    into->Size += node->Size;
}

// A container linked into its parent while it is filled, counted in the parent when the filling
// scope ends, whichever way it ends, so a load stopped by an error leaves exact sizes too.
class OpenContainer {
public:
    OpenContainer(unContainer* into, unContainer* node) : m_node(node) { into->linkUncounted(node); }
    ~OpenContainer() { m_node->Parent->Size += m_node->Size; }
    OpenContainer(const OpenContainer&) = delete;
    OpenContainer& operator=(const OpenContainer&) = delete;

private:
    unContainer* m_node;
};

// Class bodies and arrays stand at most this many levels below the root: the readers refuse deeper
// ones, so nothing deeper may be made.
constexpr std::int32_t kMaxNesting = 512;
// The containers above node; 0 for a root.
std::int32_t NestingDepth(const unRecord* node);
// The levels of bodies that node brings, its own included: 0 for a value or a declaration.
std::int32_t BodyLevels(const unRecord* node);

// ASCII lower case of 8-bit text (A to Z only), the mapping of every name look-up.
std::string LowerName(std::string_view text);

// Names from the root down to node, each followed by "/", then suffix.
std::string RecordPath(const unRecord* node, std::string_view suffix);

// The first node of cls's subtree whose lower-cased name equals key: newest child first, depth first.
unRecord* FindRecord(const unClass* cls, std::string_view key);

// Decimal text of an integer, with a minus sign when negative.
std::string IntText(std::int32_t value);

// Text of a float that reads back to the same 32-bit value: "%f" where that suffices, else the
// shortest text that does.
std::string FloatText(float value);

} // namespace vorn
