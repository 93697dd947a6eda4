/*
 * Base behaviour of the readers and writers: LoadDocument runs the virtual Load, moves the root
 * and any enum list Load left in Enums into a LoadResult, and lets describeLoad annotate it; the
 * base Load and Save only report failure.
 */
#include "engine/unkParser.h"

#include "engine/LoadResult.h"
#include "engine/Unfile.h"

namespace vorn {

unkParser::unkParser() : Outcome(LoadStatus::Failed), File(std::make_unique<unFile>()) {}

unkParser::~unkParser()
{
    unkParser::Reset();
}

unClass* unkParser::Load(std::string_view)
{
    Outcome = LoadStatus::Failed;
    return nullptr;
}

LoadResult unkParser::LoadDocument(std::string_view fileName)
{
    LoadResult result;
    result.Root.reset(Load(fileName));
    result.Enums.reset(Enums);
    Enums = nullptr;
    // With no root the status is Failed whatever Outcome holds.
    result.Status = result.Root ? Outcome : LoadStatus::Failed;
    describeLoad(result);
    return result;
}

void unkParser::describeLoad(LoadResult&) const {}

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
    // Multiplying before dividing keeps precision: done 3 and total 8 give 300 / 8 = 37.
    OnProgress(static_cast<std::int32_t>(done * 100 / total));
}

std::string BaseName(std::string_view fileName)
{
    const auto cut = fileName.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? fileName : fileName.substr(cut + 1));
}

} // namespace vorn
