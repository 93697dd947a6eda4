// What a load yields: the document it read, owned, and how far the read got.
#pragma once

#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <memory>

namespace vorn {

enum class LoadStatus {
    Complete,  // the whole file was read
    Partial,   // a binary body or the enum table failed: Root holds what was read before
    Failed,    // no root, or the text reader stopped at an error (Root may hold what it read)
};

struct LoadResult {
    std::unique_ptr<unClass> Root;
    std::unique_ptr<unEnums> Enums;
    LoadStatus Status = LoadStatus::Failed;

    bool Complete() const { return Status == LoadStatus::Complete; }
    bool Partial() const { return Status == LoadStatus::Partial; }
};

} // namespace vorn
