// Colours of the layer to Qt: plain 0x00BBGGRR values and the system colours from the application palette.
#pragma once

#include "platform/Types.h"

#include <QColor>

namespace vorn::qt {

QColor toQColor(TColor color);
// A plain colour value of a Qt colour.
TColor fromQColor(const QColor& color);

} // namespace vorn::qt
