/*
 * Gives the program folder: the override set by setProgramFolder, else the executable's own
 * folder, with a separator added when the result is not empty.
 */
#include "app/ProgramFolder.h"

#include "platform/FileUtils.h"
#include "platform/Forms.h"

#include <utility>

namespace vorn {

namespace {

std::string& overrideFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

std::string programFolder()
{
    std::string folder = overrideFolder();
    // Only a running application gives the executable's path; with no override and no application
    // the result stays empty.
    if (folder.empty() && Application)
        folder = ExtractFilePath(Application->ExeName());
    // Example: "/opt/x" becomes "/opt/x/", while "C:\x\" is left as it is.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

void setProgramFolder(std::string folder)
{
    overrideFolder() = std::move(folder);
}

} // namespace vorn
