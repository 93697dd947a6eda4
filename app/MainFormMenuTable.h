// The main window's menus as one table: every item of the menu bar and of the two context menus, read by the code
// that makes, wires, draws and translates them.
#pragma once

#include "app/MainForm.h"

#include <cstdint>
#include <span>

namespace vorn {

class TComponent;

// The menu an item belongs to.
enum class MenuOwner : std::uint8_t { Bar, TreePopup, GridPopup };

struct MenuRow {
    TMenuItem* TFormMn::*item;
    MenuOwner menu;
    // The item this one is a sub-item of; none for the items of the menu itself.
    TMenuItem* TFormMn::*parent;
    // The component name, which is also the item's key in the language file.
    const char* name;
    // Shown until the language is applied; "-" makes a separator.
    const char* caption;
    const char* shortCut;
    bool enabled;
    void (TFormMn::*onClick)(TObject*);
};

// Each menu's items in order, every item before its sub-items: the order in which they are made and translated.
std::span<const MenuRow> menuRows();

// The menu component of owner (its name is the language section of the top-level items), and its root item.
const TComponent& menuOf(const TFormMn& form, MenuOwner owner);
TMenuItem* menuRootOf(const TFormMn& form, MenuOwner owner);

} // namespace vorn
