// The name fields' test: a class, parent-class or entry name is exactly one identifier of the text form.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Whether text is one identifier token and nothing else.
bool IsIdentifierText(std::string_view text);
// A key typed into a name field holding text: swallowed (Key = 0) unless text with it appended is one
// identifier; Backspace always passes.
void FilterNameKey(const std::string& text, char& Key);

} // namespace vorn
