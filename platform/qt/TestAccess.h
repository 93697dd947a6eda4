// For tests only: the Qt objects behind platform objects, to drive them with real Qt events (QTest).
#pragma once

#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/MenuImpl.h"

namespace vorn::qt {

// The control's widget (a form's top-level widget).
inline QWidget* widgetOf(const TControl& control) { return ControlCore::of(control).widget; }
// Where a form's controls are placed: its client area below the menu bar.
inline QWidget* clientOf(const TControl& control) { return ControlCore::of(control).clientWidget(); }
// The item's action in its menu or menu bar.
inline QAction* actionOf(const TMenuItem& item) { return item.impl().action.get(); }
// The popup that holds the item's sub-items, once it has some.
inline QMenu* menuOf(const TMenuItem& item) { return item.impl().submenu; }
// The menu bar of a main menu.
inline QMenuBar* menuBarOf(const TMainMenu& menu) { return menu.Items()->impl().bar; }

} // namespace vorn::qt
