/*
 * Builds menus from Qt QMenuBar, QMenu and QAction objects and lets handlers draw every item. Each
 * TMenuItem owns one ItemAction and, once it has sub-items, a QMenu that holds the children's
 * actions. The root item of a main menu has no action and uses the form's QMenuBar as its
 * container instead. One shared MenuStyle sends item painting to OnDrawItem through a leased
 * TCanvas and draws the bar background in plain button colour.
 */
#include "platform/Menus.h"

#include "platform/Forms.h"
#include "platform/qt/CanvasImpl.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/FormWidget.h"
#include "platform/qt/MenuImpl.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QStyleOption>

namespace vorn {

namespace qt {

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (element == CE_MenuItem || element == CE_MenuBarItem) {
        QAction* action = nullptr;
        // The style is given only a rectangle, so the item is found by the action at that
        // rectangle's centre.
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            action = menu->actionAt(option->rect.center());
        else if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
            action = bar->actionAt(option->rect.center());
        if (auto* itemAction = dynamic_cast<ItemAction*>(action); itemAction && itemAction->item->OnDrawItem) {
            TCanvas canvas(std::make_unique<CanvasImpl>());
            // The canvas draws through Qt's painter with the menu's font only while the lease
            // lives. That covers the handler call and nothing later.
            CanvasLease lease(canvas, *painter, widget->font());
            const QRect& r = option->rect;
            const bool selected = option->state & State_Selected;
            fire(itemAction->item->OnDrawItem, itemAction->item, &canvas,
                 TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, selected);
            // Returning skips Qt's own drawing, so the handler alone decides how the item looks.
            return;
        }
    }
    // The bar around owner-drawn items is plain button face: no frame line shows between the items.
    if (element == CE_MenuBarEmptyArea && qobject_cast<const QMenuBar*>(widget)) {
        painter->fillRect(option->rect, widget->palette().color(QPalette::Button));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void MenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == PE_PanelMenuBar) {
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    // Disabled items are highlighted too; their draw handler decides how that looks.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QStyle* menuStyle()
{
    // One style instance is shared by every menu. It is parented to the application so it is
    // deleted with it, and the QPointer then turns null so a later call builds a new one.
    static QPointer<MenuStyle> style;
    if (!style) {
        style = new MenuStyle();
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

} // namespace qt

namespace {

QString actionText(const std::string& caption)
{
    // Doubled ampersands: captions carry no access keys.
    return qt::toQt(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The bar is the container for a main menu's root item. Any other item creates its QMenu on first
// use and attaches it to its action, so the item then opens as a submenu.
QWidget* TMenuItem::Impl::container(TMenuItem* self)
{
    if (bar)
        return bar;
    if (!submenu) {
        submenu = new QMenu();
        submenu->setStyle(qt::menuStyle());
        if (action)
            action->setMenu(submenu.data());
    }
    (void)self;
    return submenu;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_impl(std::make_unique<Impl>())
{
    m_impl->action = std::make_unique<qt::ItemAction>(this);
    QObject::connect(m_impl->action.get(), &QAction::triggered, m_impl->action.get(), [this] { qt::fire(OnClick, this); });
}

TMenuItem::~TMenuItem()
{
    // Children go first while this item's container still exists. The submenu has no Qt parent, so
    // it is deleted here by hand.
    m_impl->items.clear();
    m_impl->action.reset();
    delete m_impl->submenu.data();
}

const std::string& TMenuItem::Caption() const { return m_impl->caption; }

void TMenuItem::SetCaption(const std::string& caption)
{
    m_impl->caption = caption;
    if (m_impl->action) {
        // The separator flag is set again on every caption change, so changing away from "-" turns
        // it back into a normal item.
        m_impl->action->setSeparator(caption == "-");
        m_impl->action->setText(actionText(caption));
    }
}

const std::string& TMenuItem::ShortCut() const { return m_impl->shortcut; }

void TMenuItem::SetShortCut(const std::string& keys)
{
    m_impl->shortcut = keys;
    if (m_impl->action)
        m_impl->action->setShortcut(QKeySequence(qt::toQt(keys)));
}

// A root item has no action and always reports itself as enabled.
bool TMenuItem::Enabled() const { return !m_impl->action || m_impl->action->isEnabled(); }

void TMenuItem::SetEnabled(bool enabled)
{
    if (m_impl->action)
        m_impl->action->setEnabled(enabled);
}

bool TMenuItem::Checked() const { return m_impl->checked; }

void TMenuItem::SetChecked(bool checked)
{
    m_impl->checked = checked;
    if (m_impl->action)
        m_impl->action->setData(checked); // repaints the item
}

int TMenuItem::Count() const { return static_cast<int>(m_impl->items.size()); }

TMenuItem* TMenuItem::Items(int index) const
{
    return index >= 0 && index < Count() ? m_impl->items[static_cast<std::size_t>(index)].get() : nullptr;
}

TMenuItem* TMenuItem::Parent() const { return m_impl->parent; }

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item)
{
    TMenuItem* raw = item.get();
    raw->m_impl->parent = this;
    // This can create the submenu, so the first Add turns a plain item into one that opens a
    // submenu.
    m_impl->container(this)->addAction(raw->m_impl->action.get());
    m_impl->items.push_back(std::move(item));
    return raw;
}

void TMenuItem::Click() { qt::fire(OnClick, this); }

TMainMenu::TMainMenu(TForm* form) : TComponent(form), m_items(std::make_unique<TMenuItem>(form))
{
    auto* formWidget = static_cast<qt::FormWidget*>(ControlCore::of(*form).widget.data());
    auto* bar = new QMenuBar(formWidget);
    bar->setStyle(qt::menuStyle());
    bar->setNativeMenuBar(false);
    // The root item is dropped from the menu tree as an action. Its children's actions go straight
    // onto the bar.
    m_items->impl().action.reset();
    m_items->impl().bar = bar;
    // The form lays out its client area below this bar, which is why the menu must exist before
    // the form is sized by client size.
    formWidget->menuBar = bar;
    formWidget->layoutChildren();
    bar->show();
}

TMainMenu::~TMainMenu()
{
    // The bar pointer lives in the root item's Impl, so it is read before the root item is
    // destroyed. The bar is deleted only after the items.
    QMenuBar* bar = m_items->impl().bar.data();
    m_items.reset();
    delete bar;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), m_items(std::make_unique<TMenuItem>(owner))
{
    m_items->impl().action.reset();
    // The QMenu is created now rather than on the first Add, so the separator setting below has
    // something to apply to.
    m_items->impl().container(m_items.get());
    // A separator may close a popup; Qt would drop it.
    m_items->impl().submenu->setSeparatorsCollapsible(false);
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int x, int y)
{
    // Makes sure a popup with no items still has a menu to open.
    m_items->impl().container(m_items.get());
    if (QMenu* menu = m_items->impl().submenu.data())
        menu->popup(QPoint(x, y));
}

} // namespace vorn
