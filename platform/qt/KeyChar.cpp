/*
 * Maps a Qt key press to the one character the classic key-press event expects, and lets a
 * key-press handler swallow it. keyChar gives control keys fixed codes, makes caret and editing
 * keys type nothing, turns Ctrl+letter into a control code, and otherwise takes the first byte of
 * the event's text after fromQt; swallowKey passes that character through the handler and reports
 * whether it came back cleared.
 */
#include "platform/qt/KeyChar.h"

#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

namespace vorn::qt {

std::optional<char> keyChar(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace: return '\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return '\t';
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\r';
    case Qt::Key_Escape: return '\x1b';
    // Keys that move the caret or delete under it type nothing, whatever text the platform gives them (Delete
    // comes with 127).
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return std::nullopt;
    default: break;
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl with Alt is left out. Example: Ctrl+C gives Key_C - Key_A + 1 = 3.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return static_cast<char>(event.key() - Qt::Key_A + 1);
    const std::string text = fromQt(event.text());
    // Ctrl without Alt on any key other than a letter types nothing, even when the event carries
    // text.
    if (text.empty() || (mods & Qt::ControlModifier && !(mods & Qt::AltModifier)))
        return std::nullopt;
    // Only the first byte is kept, so a character outside ASCII gives the lead byte of its UTF-8
    // form, or the raw byte fromQt restores from an escape character.
    return text[0];
}

bool swallowKey(const TKeyPressEvent& handler, TObject* sender, const QKeyEvent& event)
{
    if (!handler)
        return false;
    const std::optional<char> typed = keyChar(event);
    if (!typed)
        return false;
    char key = *typed;
    fire(handler, sender, key);
    // Only a key set to 0 counts as swallowed; a handler that changes it to another character does
    // not stop the Qt event.
    return key == 0;
}

} // namespace vorn::qt
