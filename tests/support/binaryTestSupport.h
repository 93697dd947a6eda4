// Helpers of the binary-form tests: byte builders, loads and saves in a scratch folder, tree dumps and comparisons.
#pragma once

#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "scratchFolder.h"
#include "treeSizes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace vorn::testing {

// Bytes of a file in the binary form, built field by field.
struct Bytes {
    std::string s;

    // Appends the low 8 bits of v as one byte, so 0x156 adds only 0x56.
    Bytes& u8(int v)
    {
        s += static_cast<char>(v);
        return *this;
    }
    // Little-endian, low byte first: 0x56 gives 56 00 00 00.
    Bytes& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>(v >> (8 * i));
        return *this;
    }
    // Writes the float's raw IEEE bits through u32, so 2.5f (bits 0x40200000) gives 00 00 20 40;
    // memcpy avoids type-punning the float.
    Bytes& f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // Appends the text and then a terminating zero byte, so "arr" takes four bytes.
    Bytes& str(std::string_view text)
    {
        s.append(text);
        s += '\0';
        return *this;
    }
    // Variable-length unsigned integer: seven bits per byte, low group first, with the high bit
    // set while more bytes follow. For 300: 300 & 0x7F = 0x2C and v becomes 2, so 0xAC is written;
    // then 2 with v now 0 gives 0x02, so the result is AC 02. A value of 0 still writes one byte,
    // 00, because the loop runs once.
    Bytes& cint(std::uint32_t v)
    {
        do {
            const std::uint8_t b = v & 0x7F;
            v >>= 7;
            u8(v ? b | 0x80 : b);
        } while (v);
        return *this;
    }
    // Hex pairs, blanks ignored: "00 72 61 50".
    Bytes& hex(std::string_view text)
    {
        // Each non-blank position consumes exactly two characters read as base 16; blanks may only
        // stand between pairs.
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == ' ') {
                ++i;
                continue;
            }
            s += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
            i += 2;
        }
        return *this;
    }
    // The 16-byte header with the given enum offset.
    Bytes& header(std::uint32_t enumOffset) { return hex("00 72 61 50 00 00 00 00 08 00 00 00").u32(enumOffset); }
    // The current length, used as the offset of the next byte, for example to remember where a
    // word must be patched later with setWord.
    std::uint32_t here() const { return static_cast<std::uint32_t>(s.size()); }
    // Overwrites four bytes at at, little-endian as u32 writes them; at + 4 must not exceed the
    // length already built.
    Bytes& setWord(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(v >> (8 * i));
        return *this;
    }
};

inline std::string fromHex(std::string_view text)
{
    return Bytes().hex(text).s;
}

// The complete example: a = 1; class B { s = "x"; class G {}; }; class D; arr[] = {1, {2.5, "t"}}; enum E1 = 5.
inline std::string exampleFile()
{
    return fromHex("00 72 61 50 00 00 00 00 08 00 00 00 56 00 00 00"
                   "00 04"
                   "01 02 61 00 01 00 00 00"
                   "00 42 00 3D 00 00 00"
                   "03 44 00"
                   "02 61 72 72 00 02 02 01 00 00 00 03 02 01 00 00 20 40 00 74 00"
                   "56 00 00 00"
                   "00 02 01 00 73 00 78 00 00 47 00 50 00 00 00 56 00 00 00"
                   "00 00 56 00 00 00"
                   "01 00 00 00 45 31 00 05 00 00 00");
}

inline constexpr const char* kExampleTree = R"(a=1 class B { s="x" class G { } } class D; arr[]={ 1, { 2.500000, "t" } })";

// The tree of exampleFile(), built in memory, with its enum list.
inline std::unique_ptr<unClass> exampleTree()
{
    // Each node gets its parent in its constructor and is then released into the parent's
    // AddChild, so the unique_ptr stops owning it; only root stays owned when returned.
    auto root = std::make_unique<unClass>(nullptr);
    auto a = std::make_unique<unInt>(root.get());
    a->Name = "a";
    a->Value = 1;
    root->AddChild(a.release());
    auto b = std::make_unique<unClass>(root.get());
    b->Name = "B";
    auto s = std::make_unique<unStr>(b.get());
    s->Name = "s";
    s->Value = "x";
    b->AddChild(s.release());
    auto g = std::make_unique<unClass>(b.get());
    g->Name = "G";
    b->AddChild(g.release());
    root->AddChild(b.release());
    auto d = std::make_unique<unClass>(root.get());
    d->Name = "D";
    d->IsVirtual = true;
    root->AddChild(d.release());
    auto arr = std::make_unique<unArray>(root.get());
    arr->Name = "arr";
    // Array elements carry no Name, unlike class entries.
    auto one = std::make_unique<unInt>(arr.get());
    one->Value = 1;
    arr->AddChild(one.release());
    auto inner = std::make_unique<unArray>(arr.get());
    auto f = std::make_unique<unFloat>(inner.get());
    f->Value = 2.5f;
    inner->AddChild(f.release());
    auto t = std::make_unique<unStr>(inner.get());
    t->Value = "t";
    inner->AddChild(t.release());
    arr->AddChild(inner.release());
    root->AddChild(arr.release());
    return root;
}

// Children of a class as one line: entries as name=value, classes as "class N : P { ... }", declarations "class N;".
inline std::string dump(const unClass* cls)
{
    std::string out;
    // Children are walked from First() along Prev, and that order is the order of the output.
    for (const unRecord* n = cls->First(); n; n = n->Prev) {
        if (!out.empty())
            out += ' ';
        if (n->Type == rtClass) {
            const auto* c = static_cast<const unClass*>(n);
            out += "class " + c->Name;
            if (!c->Inherits.empty())
                out += " : " + c->Inherits;
            // A class marked IsVirtual prints only its declaration, ending in ';', and its
            // children are not dumped; an empty body prints as " { }".
            if (c->IsVirtual) {
                out += ';';
            } else {
                const std::string inner = dump(c);
                out += inner.empty() ? " { }" : " { " + inner + " }";
            }
        } else if (n->Type == rtArray) {
            out += n->Name + "[]=" + n->ValueText();
        } else {
            out += n->Name + "=" + n->ValueText();
        }
    }
    return out;
}

// Same names, types, values bit for bit, order, parent names and declaration flags.
inline bool sameTree(const unRecord* a, const unRecord* b)
{
    // Size is compared too, so trees with equal content but different recorded sizes differ.
    if (a->Type != b->Type || a->Name != b->Name || a->Size != b->Size)
        return false;
    switch (a->Type) {
    case rtInt:
        return static_cast<const unInt*>(a)->Value == static_cast<const unInt*>(b)->Value;
    case rtFloat:
        // Floats compare by their bits, not with ==, so 0.0 and -0.0 differ while two NaNs with
        // the same bits match.
        return std::memcmp(&static_cast<const unFloat*>(a)->Value, &static_cast<const unFloat*>(b)->Value, 4) == 0;
    case rtString:
        return static_cast<const unStr*>(a)->Value == static_cast<const unStr*>(b)->Value;
    default:
        break;
    }
    if (a->Type == rtClass) {
        const auto* x = static_cast<const unClass*>(a);
        const auto* y = static_cast<const unClass*>(b);
        if (x->Inherits != y->Inherits || x->IsVirtual != y->IsVirtual)
            return false;
    }
    // Any type not returned above is treated as a container here; with equal Count, p and q run
    // out together, so q is never dereferenced past its end.
    const auto* x = static_cast<const unContainer*>(a);
    const auto* y = static_cast<const unContainer*>(b);
    if (x->Count != y->Count)
        return false;
    for (const unRecord *p = x->First(), *q = y->First(); p; p = p->Prev, q = q->Prev)
        if (!sameTree(p, q))
            return false;
    return true;
}

inline std::string enumText(const unEnums* e)
{
    // Yields "none" for no list, "empty" for a list without entries, otherwise space-separated
    // Name=Value pairs such as "E1=5".
    if (!e)
        return "none";
    std::string out;
    for (const unEnum* p = e->First(); p; p = p->Prev)
        out += (out.empty() ? "" : " ") + p->Name + "=" + std::to_string(p->Value);
    return out.empty() ? "empty" : out;
}

// Progress values seen by the callback of the running test.
inline std::vector<std::int32_t>& seenProgress()
{
    // Static storage, so values from every load or save in the process land here;
    // BinaryFiles::SetUp clears it so each test sees only its own.
    static std::vector<std::int32_t> seen;
    return seen;
}
inline void recordProgress(std::int32_t percent)
{
    seenProgress().push_back(percent);
}

// One load with everything the caller gets from it; the root and enum list are owned here.
struct Loaded {
    std::unique_ptr<unClass> root;
    std::unique_ptr<unEnums> enums;
    std::int32_t classCount = 0;
    // Stays Failed unless loadFile copies a status from the reader.
    LoadStatus status = LoadStatus::Failed;
};

// A scratch folder per test, with loads and saves of the binary form in it.
class BinaryFiles : public test::ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        seenProgress().clear();
    }

    Loaded loadFile(const std::string& p, bool progress = false) const
    {
        binParser reader;
        if (progress)
            reader.OnProgress = recordProgress;
        LoadResult result = reader.LoadDocument(p);
        Loaded out;
        out.root = std::move(result.Root);
        out.enums = std::move(result.Enums);
        out.status = result.Status;
        // ClassCount is read from the reader after LoadDocument returns.
        out.classCount = reader.ClassCount;
        return out;
    }
    Loaded load(const std::string& bytes, bool progress = false) const
    {
        // Each call overwrites the same in.bin, so one test can load several byte strings one
        // after another.
        put(path("in.bin"), bytes);
        return loadFile(path("in.bin"), progress);
    }
    std::string save(unClass* root, unEnums* enums, std::int32_t total = 0, bool progress = false) const
    {
        binParser writer;
        // total is passed as WriteTotal unchanged, 0 unless the caller gives one.
        writer.WriteTotal = total;
        if (progress)
            writer.OnProgress = recordProgress;
        const std::string p = path("out.bin");
        // A Save result other than 1 fails the test, but the file's bytes are still read back and
        // returned.
        EXPECT_EQ(writer.Save(p, root, enums), 1);
        return get(p);
    }
};

} // namespace vorn::testing
