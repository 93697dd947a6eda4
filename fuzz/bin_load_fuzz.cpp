/*
 * Loads each fuzz input through the binary reader from an in-memory file, discarding the result.
 */
#include "FuzzInput.h"

#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vorn::fuzz::MemFile in(data, size);
    vorn::binParser reader;
    (void)reader.LoadDocument(in.path());
    return 0;
}
