// Which form a file is in: by its first bytes when reading, by its name when writing.
#pragma once

#include <string_view>

namespace vorn {

// Whether the file starts with the binary form's 12-byte signature 00 72 61 50, 0, 8.
bool HasBinarySignature(std::string_view fileName);

// Whether a target name gets the text form: its lower-cased extension is .cpp, .ext, .hpp, .fsm or .sqm.
bool IsTextFormName(std::string_view fileName);

} // namespace vorn
