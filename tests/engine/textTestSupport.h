// Helpers of the text-form tests: a scratch folder and a canonical dump of trees and enum lists.
#pragma once

#include "engine/unEnums.h"
#include "engine/unRecord.h"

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

inline std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder per test, removed afterwards.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-text-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string path(std::string_view name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

} // namespace vorn::test
