// Recounts a tree to check the subtree sizes that the readers and edits keep.
#pragma once

#include "engine/unRecord.h"

#include <cstdint>

namespace vorn::testing {

// Arrays are walked by their elements, so values kept in one word are counted without becoming nodes.
inline std::int32_t reachable(const unRecord* n)
{
    std::int32_t count = 1;
    if (n->Type == rtArray) {
        for (const unItem item : static_cast<const unArray*>(n)->Items())
            count += item.Node() ? reachable(item.Node()) : 1;
    } else if (n->Type == rtClass) {
        for (const unRecord* c = static_cast<const unContainer*>(n)->First(); c; c = c->Prev)
            count += reachable(c);
    }
    return count;
}

// Whether every node's Size counts exactly the nodes reachable below it, itself included.
inline bool sizesExact(const unRecord* n)
{
    if (n->Size != reachable(n))
        return false;
    if (n->Type == rtArray) {
        const auto* a = static_cast<const unArray*>(n);
        std::uint32_t count = 0;
        for (const unItem item : a->Items()) {
            ++count;
            if (const unRecord* k = item.Node(); k && (k->Parent != n || !sizesExact(k)))
                return false;
        }
        return count == a->Count;
    }
    if (n->Type == rtClass) {
        const auto* c = static_cast<const unContainer*>(n);
        std::uint32_t count = 0;
        for (const unRecord* k = c->First(); k; k = k->Prev, ++count)
            if (k->Parent != n || !sizesExact(k))
                return false;
        if (count != c->Count)
            return false;
    }
    return true;
}

} // namespace vorn::testing
