// Whatever loads, in whole or in part, is saved in both forms and loaded again; a binary save must read back as the
// same tree, and so must a text save of a tree that holds nothing the text form cannot spell.
#include "FuzzInput.h"

#include "engine/FormChoice.h"
#include "engine/LoadResult.h"
#include "engine/TextReadback.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace vorn;

// The text form gives every line break (CR LF, LF or CR) back as CR LF.
std::string textSpelling(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        out += "\r\n";
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
    }
    return out;
}

bool sameTree(const unRecord* a, const unRecord* b, bool viaText)
{
    // Roots are named after their files, which differ.
    if (a->Type != b->Type || (a->Parent && a->Name != b->Name))
        return false;
    switch (a->Type) {
    case rtInt: return static_cast<const unInt*>(a)->Value == static_cast<const unInt*>(b)->Value;
    case rtFloat: return std::memcmp(&static_cast<const unFloat*>(a)->Value, &static_cast<const unFloat*>(b)->Value, 4) == 0;
    case rtString: {
        const std::string& va = static_cast<const unStr*>(a)->Value;
        return (viaText ? textSpelling(va) : va) == static_cast<const unStr*>(b)->Value;
    }
    case rtArray:
    case rtClass: break;
    }
    const auto* ca = static_cast<const unContainer*>(a);
    const auto* cb = static_cast<const unContainer*>(b);
    if (ca->Count != cb->Count)
        return false;
    if (a->Type == rtClass) {
        const auto* ka = static_cast<const unClass*>(a);
        const auto* kb = static_cast<const unClass*>(b);
        // The binary form keeps no parent name for a declared class («class A : B;»).
        if (ka->IsVirtual != kb->IsVirtual || (a->Parent && !ka->IsVirtual && ka->Inherits != kb->Inherits))
            return false;
    }
    for (const unRecord *x = ca->First(), *y = cb->First(); x && y; x = x->Prev, y = y->Prev)
        if (!sameTree(x, y, viaText))
            return false;
    return true;
}

// The writer leaves a pair named by one blank out of the block but still writes a string of that value bare.
bool hasBlankEnum(const unEnums* enums)
{
    for (const unEnum* e = enums ? enums->First() : nullptr; e; e = e->Prev)
        if (e->Name == " ")
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::MemFile in(data, size);
    LoadResult loaded = MakeParser(FormOfFile(in.path()))->LoadDocument(in.path());
    // A partial tree is a tree all the same: the converter writes it on request, and it must read back.
    const std::unique_ptr<unClass>& root = loaded.Root;
    const std::unique_ptr<unEnums>& enums = loaded.Enums;
    if (!root)
        return 0;

    const std::string bin = fuzz::scratchPath(".bin");
    const std::string text = fuzz::scratchPath(".cpp");
    {
        binParser writer;
        if (!writer.Save(bin, root.get(), enums.get()))
            std::abort();
        binParser reader;
        const LoadResult back = reader.LoadDocument(bin);
        if (!back.Complete() || !sameTree(root.get(), back.Root.get(), false))
            std::abort();
    }
    {
        cppParser writer;
        if (!writer.Save(text, root.get(), enums.get()))
            std::abort();
        cppParser reader;
        const LoadResult back = reader.LoadDocument(text);
        if (FindTextLoss(root.get(), enums.get()).Count == 0 && !hasBlankEnum(enums.get()) &&
            (!back.Complete() || !sameTree(root.get(), back.Root.get(), true)))
            std::abort();
    }
    std::remove(bin.c_str());
    std::remove(text.c_str());
    return 0;
}
