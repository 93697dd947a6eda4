// The one conversion between the layer's 8-bit strings and Qt's strings; lossless in the 8-bit to Qt to 8-bit direction.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vorn::qt {

// Valid UTF-8 is decoded; every other byte becomes the private-use character U+F700 + byte.
QString toQt(std::string_view text);
// Encodes as UTF-8, turning the private-use characters U+F780..U+F7FF back into their bytes.
std::string fromQt(const QString& text);

} // namespace vorn::qt
