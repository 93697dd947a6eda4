// The name fields' key filter: a class, parent-class or entry name stays one identifier of the text form.
#pragma once

#include <string>

namespace vorn {

// A key typed into a name field holding text: swallowed (Key = 0) unless text with it appended is one
// identifier; Backspace always passes.
void FilterNameKey(const std::string& text, char& Key);

} // namespace vorn
