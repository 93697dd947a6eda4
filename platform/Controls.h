// Controls: placement in a parent (bounds, alignment, anchors), visibility, colour, font size and the popup menu.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace vorn {

enum class TFontPitch { Default, Fixed };

class TPopupMenu;
class TWinControl;
struct ControlCore;

// Alignment in the parent: aligned controls are laid out top, bottom, left, right, then client, each kind in creation order.
enum class TAlign { None, Top, Bottom, Left, Right, Client };

// Parent edges whose distance a control keeps when the parent is resized (with Left and Right both set, the width follows).
struct TAnchors {
    bool Left = true;
    bool Top = true;
    bool Right = false;
    bool Bottom = false;
};

// A visible element of a form; positions are in the parent's client coordinates.
class TControl : public TComponent {
public:
    ~TControl() override;

    // The container the control sits in; none for a form.
    TWinControl* Parent() const;
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Sets the position and size; anchors count from the parent's client size at this moment.
    void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    TAlign Align() const;
    void SetAlign(TAlign align);
    TAnchors Anchors() const;
    void SetAnchors(TAnchors anchors);
    // Size of the area inside borders and visible scroll bars.
    int ClientWidth() const;
    int ClientHeight() const;
    // The control's own visibility flag (a control on a hidden form stays Visible).
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Background colour.
    void SetColor(TColor color);
    // Character height of the font in pixels (the platform's default face).
    void SetFontHeight(int pixels);
    // A face by name and character height in pixels. A missing face, or one that is not fixed-pitch when Fixed is
    // asked for, gives way to one that exists on the machine; text never comes out smaller than the classic faces'
    // smallest size (11 pixels), so it stays readable.
    void SetFont(const std::string& name, int pixels, TFontPitch pitch);
    // The menu that opens on a right click after OnContextPopup, unless that sets Handled.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* menu);
    // Paints the control at once.
    void Repaint();

    TContextPopupEvent OnContextPopup;

protected:
    // The owner is the form that holds parent (none for a form).
    explicit TControl(TWinControl* parent);
    // The Qt side of the control; defined in platform/qt/ControlCore.h.
    ControlCore& core() const { return *m_core; }

private:
    friend struct ControlCore;
    std::unique_ptr<ControlCore> m_core;
};

// A control that holds other controls and lays them out.
class TWinControl : public TControl {
protected:
    explicit TWinControl(TWinControl* parent);
    // The owner of controls placed in this one: the form that contains it.
    virtual TComponent* ownerForChildren() { return Owner(); }
    friend class TControl;
    friend struct ControlCore;
};

} // namespace vorn
