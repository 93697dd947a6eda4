// ParseText and MakeSimpleRecord on arbitrary bytes, as the editor feeds them typed text.
#include "engine/Uncpppars.h"
#include "engine/unRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<std::int32_t>(size);
    vorn::unClass target(nullptr);
    vorn::cppParser parser;
    parser.ParseText(text, length, &target);
    parser.MakeSimpleRecord(text, length, &target);
    parser.ParseText(text, length, &target);
    return 0;
}
