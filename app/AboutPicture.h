// The picture of the about window, built into the program from resources/about.png.
#pragma once

#include <string_view>

namespace vorn {

// The PNG bytes of the 421 x 381 picture; its bottom-left pixel has the transparent colour.
std::string_view AboutPictureData();

} // namespace vorn
