// Helpers of the text-form tests: a canonical dump of trees and enum lists.
#pragma once

#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "Files.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorn::test {

// Control bytes, quotes and bytes above 0x7E shown as \xNN, so that dumps compare readably.
inline std::string escaped(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// One line per node, indented two blanks per level: kind, name and the exact value
// (floats by their bit pattern), a class's parent name and declaration flag.
inline std::string dumpTree(const unContainer* container)
{
    std::string out;
    struct Frame {
        const unRecord* node;
        int depth;
    };
    std::vector<Frame> pending;
    const auto pushChildren = [&](const unContainer* c, int depth) {
        std::vector<const unRecord*> children;
        for (const unRecord* n = c->First(); n; n = n->Prev)
            children.push_back(n);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({*it, depth});
    };
    pushChildren(container, 0);
    while (!pending.empty()) {
        const Frame f = pending.back();
        pending.pop_back();
        out.append(static_cast<std::size_t>(f.depth) * 2, ' ');
        const unRecord* n = f.node;
        switch (n->Type) {
        case rtClass: {
            const auto* c = static_cast<const unClass*>(n);
            out += "class " + escaped(c->Name);
            if (!c->Inherits.empty())
                out += " : " + escaped(c->Inherits);
            if (c->IsVirtual)
                out += " ;";
            out += '\n';
            pushChildren(c, f.depth + 1);
            continue;
        }
        case rtArray:
            out += "array " + escaped(n->Name) + '\n';
            pushChildren(static_cast<const unArray*>(n), f.depth + 1);
            continue;
        case rtInt:
            out += "int " + escaped(n->Name) + " " + std::to_string(static_cast<const unInt*>(n)->Value);
            break;
        case rtFloat: {
            const float v = static_cast<const unFloat*>(n)->Value;
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08X", bits);
            out += "float " + escaped(n->Name) + " " + std::to_string(v) + " #" + hex;
            break;
        }
        case rtString:
            out += "str " + escaped(n->Name) + " \"" + escaped(static_cast<const unStr*>(n)->Value) + "\"";
            break;
        default:
            out += "type " + std::to_string(n->Type);
        }
        out += '\n';
    }
    return out;
}

// "none" for no list, else "name=value" pairs, oldest first, each followed by ";".
inline std::string dumpEnums(const unEnums* enums)
{
    if (!enums)
        return "none";
    std::string out;
    for (const unEnum* e = enums->First(); e; e = e->Prev)
        out += escaped(e->Name) + "=" + std::to_string(e->Value) + ";";
    return out;
}

} // namespace vorn::test
