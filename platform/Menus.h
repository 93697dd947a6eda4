// Main and popup menus of owner-drawn items created at run time.
#pragma once

#include "platform/Component.h"
#include "platform/Graphics.h"

#include <memory>
#include <string>

namespace vorn {

class TForm;

// Draws one menu item: the canvas, the item's rectangle, and whether it is highlighted.
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;

// A menu item; with OnDrawItem set the item (menu-bar items and separators too) is drawn by that handler alone.
class TMenuItem : public TComponent {
public:
    // The owner keeps component names unique; the parent item that Add gives it owns it.
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // Shown as given (no access keys); "-" makes the item a separator.
    const std::string& Caption() const;
    void SetCaption(const std::string& caption);
    // A key sequence such as "Ctrl+O", active while the form of the main menu is; never drawn.
    const std::string& ShortCut() const;
    void SetShortCut(const std::string& keys);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A state only: nothing is drawn or toggled by the menu itself.
    bool Checked() const;
    void SetChecked(bool checked);
    // Sub-items, in order.
    int Count() const;
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const;
    // Appends a sub-item and takes ownership of it.
    TMenuItem* Add(std::unique_ptr<TMenuItem> item);
    // Fires OnClick as a click on the item would.
    void Click();

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;

    // The Qt side; defined in platform/qt/MenuImpl.h.
    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// The menu bar of a form.
class TMainMenu : public TComponent {
public:
    // Puts the menu bar at the top of the form, above its client area; create it before sizing the form by client size.
    explicit TMainMenu(TForm* form);
    ~TMainMenu() override;
    // The root item: its sub-items are the items of the bar.
    TMenuItem* Items() const { return m_items.get(); }

private:
    std::unique_ptr<TMenuItem> m_items;
};

// A context menu; controls open it after their OnContextPopup (TControl::SetPopupMenu).
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    // The root item: its sub-items are the menu's items.
    TMenuItem* Items() const { return m_items.get(); }
    // Opens the menu at screen position (x, y) and returns at once.
    void Popup(int x, int y);

private:
    std::unique_ptr<TMenuItem> m_items;
};

} // namespace vorn
