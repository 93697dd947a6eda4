// Types the whole layer shares: the object root, points and rectangles, colours, shift state and event signatures.
#pragma once

#include <cstdint>
#include <functional>

namespace vorn {

// Root of every platform object, so a handler can dynamic_cast its Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
};

// A rectangle whose Right and Bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A colour as 0x00BBGGRR, or one of the system colours below (resolved from the running style's palette).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);    // background of edits, lists and grids
constexpr TColor clMenuText = static_cast<TColor>(0x80000007u);  // text of menu items
constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du); // background of selected items
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);   // face of buttons and dialogs
constexpr TColor clGrayText = static_cast<TColor>(0x80000011u);  // text of disabled items

// Keys and mouse buttons held during a mouse event.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Left = false;
    bool Right = false;
    bool Middle = false;
};

// Most events: Sender is the control or item that fired it.
using TNotifyEvent = std::function<void(TObject* Sender)>;
// A typed character (8 = Backspace, 9 = Tab, 13 = Enter, 27 = Escape, 1..26 = Ctrl+A..Z); set Key to 0 to swallow it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// Before a control's popup menu opens; MousePos in client coordinates, (-1, -1) from the keyboard; set Handled to keep the menu shut.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// The mouse moved over a control; X and Y in client coordinates.
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A form is asked to close; clear CanClose to keep it open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

} // namespace vorn
