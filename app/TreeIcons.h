// The six 16 x 16 icons of the class tree and the entry grid.
#pragma once

#include "engine/unRecord.h"

#include <string_view>

namespace vorn {

class TImageList;

// Indexes into the image list; the entry grid keeps an entry's icon index as the text of its column 1.
enum TreeIcon : int {
    kArrayIcon = 0,
    kClassIcon = 1,
    kIntIcon = 2,
    kFloatIcon = 3,
    kStringIcon = 4,
    kDeclaredClassIcon = 5,
};
constexpr int kTreeIconCount = 6;

// The icon of a node of that kind (a class with a body).
constexpr TreeIcon IconOf(RecordType type)
{
    switch (type) {
    case rtArray: return kArrayIcon;
    case rtClass: return kClassIcon;
    case rtInt: return kIntIcon;
    case rtFloat: return kFloatIcon;
    case rtString: return kStringIcon;
    }
    return kStringIcon;
}

// The XPM text of icon index, built into the program from resources/icons.
std::string_view TreeIconData(int index);
// Adds the six icons to images in index order.
void AddTreeIcons(TImageList& images);

} // namespace vorn
