// Whole-file writes that never leave a half-written file: the new contents go to a complete
// temporary in the same folder, which then replaces the file in one step.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Replaces the file at path (through symbolic links; a pipe or device is written directly) with bytes,
// keeping its mode, owner and group where allowed. False, with the file as it was, when the file is
// write-protected, the folder takes no new file or a write fails.
bool ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace vorn
