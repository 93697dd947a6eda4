// The class clipboard, the deep copies it pastes, and deleting classes and entries.
#include "app/Untreebuilder.h"

#include "engine/unRecord.h"
#include "platform/TreeView.h"

#include <memory>
#include <vector>

namespace vorn {

namespace {

// A new node linked in as parent's newest child. It is made without a parent, so that its size reaches the ancestors
// once per frame rather than once per node: a deep copy stays linear.
template <class T>
T* adopt(unContainer* parent)
{
    auto node = std::make_unique<T>(nullptr);
    T* raw = node.get();
    parent->AddChild(node.release());
    return raw;
}

template <class T>
void copyValue(const unRecord* from, unContainer* into)
{
    auto* value = adopt<T>(into);
    unTreeBuilder::CopyName(from, value);
    value->Value = static_cast<const T*>(from)->Value;
}

// Copies a subtree's children depth first in file order with an explicit stack: a copy can nest deeper than the
// call stack allows. The target must not lie inside the source (Paste copies into a detached class first).
void cloneContainer(const unContainer* source, unContainer* target)
{
    struct Frame {
        const unContainer* source;
        unContainer* target;
        const unRecord* next;  // a class's next child
        unItemRange items;     // an array's elements still to copy
        std::uint32_t left;
        std::int32_t added;    // nodes made below target, not yet counted in it
        std::int32_t counted;  // elements kept as values: already counted in target, not above it
    };
    const auto frameOf = [](const unContainer* from, unContainer* into) {
        const unItemRange items = from->Type == rtArray ? static_cast<const unArray*>(from)->Items()
                                                        : unItemRange{{nullptr, nullptr}, {nullptr, nullptr}};
        return Frame{from, into, from->Type == rtArray ? nullptr : from->First(), items, from->GetCount(), 0, 0};
    };
    std::vector<Frame> open{frameOf(source, target)};
    while (!open.empty()) {
        Frame& top = open.back();
        const bool isArray = top.source->Type == rtArray;
        if (top.left == 0 || (isArray ? top.items.first == top.items.last : !top.next)) {
            const std::int32_t added = top.added;
            const std::int32_t counted = top.counted;
            unContainer* done = top.target;
            open.pop_back();
            if (open.empty()) {
                done->AddSize(added);
                if (done->Parent)
                    done->Parent->AddSize(counted);
            } else {
                done->Size += added;
                open.back().added += added + counted;
            }
            continue;
        }
        --top.left;
        unContainer* into = top.target;
        const unRecord* child;
        if (isArray) {
            const unItem item = *top.items.first;
            ++top.items.first;
            child = item.Node();
            if (!child) {
                auto* array = static_cast<unArray*>(into);
                switch (item.Type()) {
                case rtInt: array->AppendInt(item.Int()); break;
                case rtFloat: array->AppendFloat(item.Float()); break;
                default: array->AppendString(item.Text()); break;
                }
                ++top.counted;
                continue;
            }
        } else {
            child = top.next;
            top.next = child->Prev;
        }
        const bool intoClass = !isArray;
        switch (child->Type) {
        case rtInt:
            copyValue<unInt>(child, into);
            ++top.added;
            break;
        case rtFloat:
            copyValue<unFloat>(child, into);
            ++top.added;
            break;
        case rtString:
            copyValue<unStr>(child, into);
            ++top.added;
            break;
        case rtArray: {
            auto* array = adopt<unArray>(into);
            unTreeBuilder::CopyName(child, array);
            ++top.added;
            open.push_back(frameOf(static_cast<const unArray*>(child), array));
            break;
        }
        case rtClass: {
            if (!intoClass)
                break;
            auto* cls = adopt<unClass>(into);
            const auto* from = static_cast<const unClass*>(child);
            unTreeBuilder::CopyClassHeader(from, cls);
            ++top.added;
            open.push_back(frameOf(from, cls));
            break;
        }
        default:
            break;
        }
    }
}

// A detached copy of cls, built before anything is linked in, so a class pasted into itself is copied as it was.
std::unique_ptr<unClass> detachedCopy(const unClass* cls)
{
    auto copy = std::make_unique<unClass>(nullptr);
    unTreeBuilder::CopyClassHeader(cls, copy.get());
    unTreeBuilder::CloneChildren(cls, copy.get());
    return copy;
}

} // namespace

void unTreeBuilder::CopyClassHeader(const unClass* source, unClass* target)
{
    target->Name = source->Name;
    target->Inherits = source->Inherits;
    target->IsVirtual = source->IsVirtual;
}

void unTreeBuilder::CopyName(const unRecord* source, unRecord* target) { target->Name = source->Name; }

void unTreeBuilder::CloneChildren(const unClass* source, unClass* target) { cloneContainer(source, target); }

void unTreeBuilder::CloneArray(const unArray* source, unArray* target) { cloneContainer(source, target); }

void unTreeBuilder::Copy()
{
    ClearClipboard();
    if (unClass* cls = SelectedClass())
        ClassClipboard.Refer(cls);
}

void unTreeBuilder::Cut()
{
    ClearClipboard();
    const unClass* cls = SelectedClass();
    if (!cls)
        return;
    ClassClipboard.Own(detachedCopy(cls));
    DeleteSelected();
}

bool unTreeBuilder::PasteFits() const
{
    const unClass* target = SelectedClass();
    // The target gets a body too, should it be a declaration.
    const unClass* held = ClassClipboard.Get();
    return !held || !target || NestingDepth(target) + BodyLevels(held) <= kMaxNesting;
}

void unTreeBuilder::Paste()
{
    unClass* target = SelectedClass();
    const unClass* held = ClassClipboard.Get();
    if (!held || !target || !PasteFits())
        return;
    TTreeNode* targetNode = Tree->Selected();
    std::unique_ptr<unClass> copy = detachedCopy(held);
    const std::int32_t size = copy->GetSize();
    unClass* pasted = copy.release();
    target->AddChild(pasted);
    target->AddSize(size);
    GiveBody(target);
    ProgressTotal = size;
    ProgressCount = 0;
    Tree->SetSelected(AddClassNode(targetNode, pasted));
    OnProgress(0);
}

void unTreeBuilder::DeleteSelected()
{
    TTreeNode* node = Tree->Selected();
    unClass* cls = SelectedClass();
    if (cls) {
        ProgressTotal = node->Count();
        ProgressCount = 0;
        if (unRecord* parent = cls->Parent) {
            TTreeNode* parentNode = node->Parent();
            parent->RemoveChild(cls);
            // The nodes below still point at freed classes; TreeDeletion only compares them.
            node->Delete();
            Tree->SetSelected(parentNode);
        } else {
            Tree->Items()->Clear();
            Root.reset();
            CurrentClass = nullptr;
        }
    }
    OnProgress(0);
    UpdateView();
}

void unTreeBuilder::DeleteRecord(unRecord* record)
{
    if (!record || !record->Parent || record->Type == rtClass)
        return;
    if (OnRecordGone)
        OnRecordGone(record);
    record->Parent->RemoveChild(record);
    UpdateView();
    TreeClick(Tree);
}

} // namespace vorn
