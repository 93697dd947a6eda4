// Recounts a tree to check the subtree sizes that the readers and edits keep.
#pragma once

#include "engine/unRecord.h"

#include <cstdint>

namespace vorn::testing {

// Whether every node's Size counts exactly the nodes reachable below it, itself included.
inline std::int32_t reachable(const unRecord* n)
{
    std::int32_t count = 1;
    if (n->Type == rtClass || n->Type == rtArray)
        for (const unRecord* c = static_cast<const unContainer*>(n)->First(); c; c = c->Prev)
            count += reachable(c);
    return count;
}

inline bool sizesExact(const unRecord* n)
{
    if (n->Size != reachable(n))
        return false;
    if (n->Type == rtClass || n->Type == rtArray) {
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
