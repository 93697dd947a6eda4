// Typed characters as the classic key-press event sees them, and the filter that lets a handler swallow one.
#pragma once

#include "platform/Types.h"

#include <QKeyEvent>

#include <optional>

namespace vorn::qt {

// The character a key press types: Backspace 8, Tab 9, Enter 13, Escape 27, Ctrl+A..Z 1..26, else the first byte of
// its UTF-8 text; nothing for keys that type nothing (arrows, Delete, function keys).
std::optional<char> keyChar(const QKeyEvent& event);

// Runs a key-press handler for the event; true when the handler swallowed the character (set Key to 0).
bool swallowKey(const TKeyPressEvent& handler, TObject* sender, const QKeyEvent& event);

} // namespace vorn::qt
