#include "engine/TreeCopy.h"

#include "engine/unRecord.h"

#include <vector>

namespace vorn {

namespace {

// A new node, counted in parent alone; the frames carry its subtree's count up once per frame rather than
// once per node, so a deep copy stays linear.
template <class T>
T* adopt(unContainer* parent)
{
    auto node = std::make_unique<T>(nullptr);
    T* raw = node.get();
    AdoptFinished(parent, node.release());
    return raw;
}

template <class T>
void copyValue(const unRecord* from, unContainer* into)
{
    auto* value = adopt<T>(into);
    value->Name = from->Name;
    value->Value = static_cast<const T*>(from)->Value;
}

} // namespace

// Depth first in file order with an explicit stack: a copy can nest deeper than the call stack allows.
void CopyChildren(const unContainer* source, unContainer* target)
{
    struct Frame {
        const unContainer* source;
        unContainer* target;
        const unRecord* next;  // a class's next child
        unItemRange items;     // an array's elements still to copy
        std::uint32_t left;
        std::int32_t added;    // nodes made below target's children, not yet counted in it
        std::int32_t counted;  // children made so far: counted in target, not above it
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
                case rtString: array->AppendString(item.Text()); break;
                // Kept values are never containers.
                case rtArray:
                case rtClass: break;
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
            ++top.counted;
            break;
        case rtFloat:
            copyValue<unFloat>(child, into);
            ++top.counted;
            break;
        case rtString:
            copyValue<unStr>(child, into);
            ++top.counted;
            break;
        case rtArray: {
            auto* array = adopt<unArray>(into);
            array->Name = child->Name;
            ++top.counted;
            open.push_back(frameOf(static_cast<const unArray*>(child), array));
            break;
        }
        case rtClass: {
            if (!intoClass)
                break;
            auto* cls = adopt<unClass>(into);
            const auto* from = static_cast<const unClass*>(child);
            CopyClassHeader(from, cls);
            ++top.counted;
            open.push_back(frameOf(from, cls));
            break;
        }
        }
    }
}

void CopyClassHeader(const unClass* source, unClass* target)
{
    target->Name = source->Name;
    target->Inherits = source->Inherits;
    target->IsVirtual = source->IsVirtual;
}

std::unique_ptr<unClass> CopyClass(const unClass* cls)
{
    auto copy = std::make_unique<unClass>(nullptr);
    CopyClassHeader(cls, copy.get());
    CopyChildren(cls, copy.get());
    return copy;
}

} // namespace vorn
