#include "engine/unkParser.h"

namespace vorn {

unkParser::~unkParser()
{
    unkParser::Reset();
}

unClass* unkParser::Load(std::string_view)
{
    return nullptr;
}

std::int32_t unkParser::Save(std::string_view, unClass*, unEnums*)
{
    return 0;
}

void unkParser::Reset()
{
    ClassCount = 0;
}

void unkParser::Progress(std::int64_t done, std::int64_t total) const
{
    if (!OnProgress || total == 0)
        return;
    OnProgress(static_cast<std::int32_t>(done * 100 / total));
}

std::string BaseName(std::string_view fileName)
{
    const auto cut = fileName.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? fileName : fileName.substr(cut + 1));
}

} // namespace vorn
