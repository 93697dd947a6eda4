// Common base of the text-form and binary-form readers and writers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

class unClass;
class unEnums;
class unFile;
struct LoadResult;
enum class LoadStatus;

using ProgressFn = void (*)(std::int32_t percent);

class unkParser {
public:
    unEnums* Enums = nullptr;       // made by a load or handed to a save; never owned here
    ProgressFn OnProgress = nullptr;
    std::int32_t ClassCount = 0;    // classes met by the last load
    LoadStatus Outcome;             // how the last load ended; set by each Load
    std::unique_ptr<unFile> File;   // open only while a load or save runs
    std::int32_t WriteTotal = 0;    // progress total of a save, set by the caller
    std::int32_t WriteCount = 0;    // what the last save counted: classes (text form), bodies plus one (binary form)

    unkParser();
    unkParser(const unkParser&) = delete;
    unkParser& operator=(const unkParser&) = delete;
    virtual ~unkParser();

    // 1 when the whole file was written, 0 when it could not be.
    virtual std::int32_t Save(std::string_view fileName, unClass* root, unEnums* enums);
    // Back to the state before a load or save.
    virtual void Reset();

    // Reads the file: the root and the enum list the load made, both owned by the result; Enums is none afterwards.
    LoadResult LoadDocument(std::string_view fileName);

protected:
    // A new root named after the file without its folder, or none; an enum list it makes is left in Enums.
    virtual unClass* Load(std::string_view fileName);
    // Tells result, whose Root and Status are set, what the user is to read of the load.
    virtual void describeLoad(LoadResult& result) const;
    // Reports done / total as a truncated percent; nothing while total is 0 or no callback is set.
    void Progress(std::int64_t done, std::int64_t total) const;
};

// The part of a file name after its last "/" or "\".
std::string BaseName(std::string_view fileName);

} // namespace vorn
