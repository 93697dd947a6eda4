// The program's folder, where config.ini, Lang/, Templates/ and tree.txt stand.
#pragma once

#include <string>

namespace vorn {

// The folder of the running executable with a trailing "/".
std::string programFolder();
// Runs the editor in another folder (tests use a scratch one); "" goes back to the executable's.
void setProgramFolder(std::string folder);

} // namespace vorn
