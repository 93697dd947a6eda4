/*
 * Runs the text reader's Load on each fuzz input through an in-memory file.
 */
#include "FuzzInput.h"

#include "engine/Uncpppars.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vorn::fuzz::MemFile in(data, size);
    vorn::cppParser reader;
    std::unique_ptr<vorn::unClass> root(reader.Load(in.path()));
    // Takes ownership of the enum list Load leaves in Enums.
    std::unique_ptr<vorn::unEnums> enums(reader.Enums);
    return 0;
}
