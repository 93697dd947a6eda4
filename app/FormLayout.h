// Small helpers that place the controls of a window layout.
#pragma once

#include "platform/Controls.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"

#include <memory>
#include <string>

namespace vorn {

// A position in a layout: left, top, width, height in pixels.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

// A control of type T in parent, named and placed at bounds (left, top, width, height).
template <class T>
std::unique_ptr<T> makeControl(TWinControl* parent, const std::string& name, Bounds bounds)
{
    auto control = std::make_unique<T>(parent);
    control->SetName(name);
    control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    return control;
}

// A text field with the white background of the layouts.
template <class T>
std::unique_ptr<T> makeField(TWinControl* parent, const std::string& name, Bounds bounds)
{
    auto field = makeControl<T>(parent, name, bounds);
    field->SetColor(clWhite);
    return field;
}

// A label at (left, top) that sizes itself to its caption.
inline std::unique_ptr<TLabel> makeLabel(TWinControl* parent, const std::string& name, int left, int top,
                                         const std::string& caption)
{
    auto label = std::make_unique<TLabel>(parent);
    label->SetName(name);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(caption);
    return label;
}

// A flat speed button.
inline std::unique_ptr<TSpeedButton> makeButton(TWinControl* parent, const std::string& name, Bounds bounds,
                                                const std::string& caption)
{
    auto button = makeControl<TSpeedButton>(parent, name, bounds);
    button->SetFlat(true);
    button->SetCaption(caption);
    return button;
}

// Anchors on the right and bottom edges only.
constexpr TAnchors kRightBottom{false, false, true, true};
// Anchors on all four edges: the control grows with its parent.
constexpr TAnchors kAllSides{true, true, true, true};

} // namespace vorn
