// The Qt side of menus: an action per item, a QMenu per item with sub-items, and the owner-draw style.
#pragma once

#include "platform/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

#include <memory>
#include <vector>

namespace vorn {

namespace qt {

// An action that knows its item, so the style can find the item it paints.
class ItemAction : public QAction {
public:
    explicit ItemAction(TMenuItem* owner) : item(owner) {}
    TMenuItem* item;
};

// Paints menu items and menu-bar items through their OnDrawItem.
class MenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// The one style instance, owned by the Qt application.
QStyle* menuStyle();

} // namespace qt

struct TMenuItem::Impl {
    TMenuItem* parent = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> items;
    std::string caption;
    std::string shortcut;
    bool checked = false;
    std::unique_ptr<qt::ItemAction> action; // none for the root item of a menu
    QPointer<QMenu> submenu;                // owned
    QPointer<QMenuBar> bar;                 // the root of a main menu adds to this

    // The widget sub-items are added to (the bar, or the item's own menu, made when first needed).
    QWidget* container(TMenuItem* self);
};

} // namespace vorn
