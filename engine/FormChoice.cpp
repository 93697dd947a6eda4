#include "engine/FormChoice.h"

#include "engine/Unfile.h"
#include "engine/unRecord.h"

#include <cstdint>
#include <cstring>

namespace vorn {

bool HasBinarySignature(std::string_view fileName)
{
    unFile file;
    if (!unFile::Exists(fileName) || !file.Open(fileName, unFile::kRead))
        return false;
    unsigned char head[12];
    if (file.Read(head, sizeof head) != static_cast<std::int32_t>(sizeof head))
        return false;
    static const unsigned char kSignature[12] = {0x00, 0x72, 0x61, 0x50, 0, 0, 0, 0, 8, 0, 0, 0};
    return std::memcmp(head, kSignature, sizeof head) == 0;
}

bool IsTextFormName(std::string_view fileName)
{
    const auto folder = fileName.find_last_of("/\\");
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string_view::npos || (folder != std::string_view::npos && dot < folder))
        return false;
    const std::string ext = LowerName(fileName.substr(dot));
    return ext == ".cpp" || ext == ".ext" || ext == ".hpp" || ext == ".fsm" || ext == ".sqm";
}

} // namespace vorn
