#include "platform/FileReplace.h"

#include "engine/FileReplacement.h"

namespace vorn {

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    FileReplacement out;
    if (out.Begin(path) < 0)
        return false;
    const bool written = writeAll(out.Handle(), bytes.data(), bytes.size());
    // A pipe or a device is closed whatever it took; a temporary replaces the file only when complete.
    return (written || out.Direct()) && out.Commit() && written;
}

} // namespace vorn
