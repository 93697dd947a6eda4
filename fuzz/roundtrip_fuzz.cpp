// Whatever loads is saved in both forms and loaded again; a binary save must read back as the same tree.
#include "FuzzInput.h"

#include "engine/FormChoice.h"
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

bool sameTree(const unRecord* a, const unRecord* b)
{
    // Roots are named after their files, which differ.
    if (a->Type != b->Type || (a->Parent && a->Name != b->Name))
        return false;
    switch (a->Type) {
    case rtInt: return static_cast<const unInt*>(a)->Value == static_cast<const unInt*>(b)->Value;
    case rtFloat: return std::memcmp(&static_cast<const unFloat*>(a)->Value, &static_cast<const unFloat*>(b)->Value, 4) == 0;
    case rtString: return static_cast<const unStr*>(a)->Value == static_cast<const unStr*>(b)->Value;
    default: break;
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
        if (!sameTree(x, y))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::MemFile in(data, size);
    std::unique_ptr<unClass> root;
    std::unique_ptr<unEnums> enums;
    if (HasBinarySignature(in.path())) {
        binParser reader;
        root.reset(reader.Load(in.path()));
        enums.reset(reader.Enums);
    } else {
        cppParser reader;
        root.reset(reader.Load(in.path()));
        enums.reset(reader.Enums);
        if (reader.ErrorLine != 0)
            return 0;
    }
    if (!root)
        return 0;

    const std::string bin = fuzz::scratchPath(".bin");
    const std::string text = fuzz::scratchPath(".cpp");
    {
        binParser writer;
        if (!writer.Save(bin, root.get(), enums.get()))
            std::abort();
        binParser reader;
        std::unique_ptr<unClass> back(reader.Load(bin));
        std::unique_ptr<unEnums> backEnums(reader.Enums);
        if (!back || !sameTree(root.get(), back.get()))
            std::abort();
    }
    {
        cppParser writer;
        if (!writer.Save(text, root.get(), enums.get()))
            std::abort();
        cppParser reader;
        std::unique_ptr<unClass> back(reader.Load(text));
        std::unique_ptr<unEnums> backEnums(reader.Enums);
    }
    std::remove(bin.c_str());
    std::remove(text.c_str());
    return 0;
}
