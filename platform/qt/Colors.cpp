/*
 * Converts layer colours to Qt colours and back. A value with the top bit set picks a palette role
 * by its low byte; any other value is read as 0x00BBGGRR.
 */
#include "platform/qt/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace vorn::qt {

QColor toQColor(TColor color)
{
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (value & 0xFF) {
        case 0x05: return palette.color(QPalette::Active, QPalette::Base);
        case 0x07: return palette.color(QPalette::Active, QPalette::WindowText);
        case 0x0D: return palette.color(QPalette::Active, QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::Active, QPalette::HighlightedText);
        case 0x11: return palette.color(QPalette::Disabled, QPalette::WindowText);
        // Low bytes without a case here, clBtnFace's among them, give the button colour.
        default: return palette.color(QPalette::Active, QPalette::Button);
        }
    }
    // Example: 0x0000FF gives red 255, green 0 and blue 0.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF));
}

TColor fromQColor(const QColor& color)
{
    // Alpha is dropped and the top bit stays clear, so the result is always a plain colour.
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

} // namespace vorn::qt
