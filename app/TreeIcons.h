// The six 16 x 16 icons of the class tree and the entry grid, indexed by node type code (5: a declared class).
#pragma once

#include <string_view>

namespace vorn {

class TImageList;

constexpr int kTreeIconCount = 6;
constexpr int kDeclaredClassIcon = 5;

// The XPM text of icon index, built into the program from resources/icons.
std::string_view TreeIconData(int index);
// Adds the six icons to images in index order.
void AddTreeIcons(TImageList& images);

} // namespace vorn
