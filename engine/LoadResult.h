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
    std::string Errors;    // for the user when the load was not complete: lines of the text form, one message of the binary
    std::string Warnings;  // lines ending in "\r\n"; only the text form has any

    bool Complete() const { return Status == LoadStatus::Complete; }
    bool Partial() const { return Status == LoadStatus::Partial; }
};

} // namespace vorn
