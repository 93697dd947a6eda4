// What a load yields: the document it read, owned, how far the read got and what the reader had to say.
#pragma once

#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <memory>
#include <string>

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
    // What the user is told of a load that was not complete: the text reader's error lines, each ending in
    // "\r\n", or the binary reader's one message without a line end. Empty for a complete load.
    std::string Errors;
    std::string Warnings;  // the text reader's warning lines, each ending in "\r\n"

    bool Complete() const { return Status == LoadStatus::Complete; }
    bool Partial() const { return Status == LoadStatus::Partial; }
};

} // namespace vorn
