/*
 * Links each TControl to its Qt widget through a ControlCore, which holds the widget, the parent
 * and child lists, and the bounds used for layout. An event filter sends resizes of the client
 * widget to realign and context-menu events to contextPopup. realign first cuts strips from the
 * free area for aligned children. It then moves or stretches unaligned anchored children by how
 * much the parent's size has changed since their bounds were set. The TControl setters write into
 * the core and then lay out the parent or the control's own children again.
 */
#include "platform/Controls.h"

#include "platform/Menus.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Colors.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QScrollBar>

#include <algorithm>

namespace vorn {

namespace {

// Installed on the control's widget, its client area and any watched inner widget. A resize is
// never consumed; a context-menu event is consumed when contextPopup returns true.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(ControlCore& core) : m_core(core) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_core.clientWidget()) {
            m_core.realign();
        } else if (event->type() == QEvent::ContextMenu) {
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            return m_core.contextPopup(static_cast<QWidget*>(watched), menuEvent->pos(), menuEvent->globalPos(),
                                       menuEvent->reason() == QContextMenuEvent::Keyboard);
        }
        return false;
    }

private:
    ControlCore& m_core;
};

QSize sizeOf(const QWidget* w) { return w ? w->size() : QSize(); }

} // namespace

// Children are appended, so the list keeps creation order, which is the order each alignment pass
// uses.
ControlCore::ControlCore(TControl* control, TWinControl* parentControl) : self(control), parent(parentControl)
{
    filter = new ControlFilter(*this);
    if (parent)
        parent->core().children.push_back(self);
}

// Children survive with no parent link, and this core leaves its parent's list.
ControlCore::~ControlCore()
{
    for (TControl* child : children)
        child->core().parent = nullptr;
    if (parent)
        std::erase(parent->core().children, self);
    delete widget.data();
    delete filter;
}

void ControlCore::setWidget(QWidget* w, QWidget* clientArea)
{
    widget = w;
    client = clientArea;
    widget->installEventFilter(filter);
    if (client)
        client->installEventFilter(filter);
    // Controls are visible unless hidden, as they are created before or after their form is shown.
    if (!widget->isWindow())
        widget->setVisible(true);
    // anchorBase records the parent's client size now; later anchor offsets are measured from it.
    bounds = explicitBounds = widget->geometry();
    if (parent)
        anchorBase = sizeOf(parent->core().clientWidget());
}

void ControlCore::watch(QWidget* inner)
{
    inner->installEventFilter(filter);
}

QWidget* ControlCore::parentWidget(TWinControl* parent)
{
    return parent ? parent->core().clientWidget() : nullptr;
}

void ControlCore::realign()
{
    QWidget* area = clientWidget();
    // A nested call on the same core during layout returns at once instead of recursing.
    if (!area || inRealign)
        return;
    inRealign = true;
    if (customLayout) {
        customLayout();
        inRealign = false;
        return;
    }
    const QSize size = area->size();
    QRect rest(0, 0, size.width(), size.height());
    // Bounds are stored even when the geometry already matches, and the placed control's own
    // children are laid out next.
    const auto place = [](ControlCore& c, const QRect& r) {
        c.bounds = r;
        if (c.widget && c.widget->geometry() != r)
            c.widget->setGeometry(r);
        // A hidden widget gets its resize event only when shown; its children are placed now.
        c.realign();
    };
    // Within each pass, children go in list order; hidden or widgetless children take no space.
    for (TAlign pass : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right, TAlign::Client}) {
        for (TControl* child : children) {
            ControlCore& c = child->core();
            if (c.align != pass || !c.widget || c.widget->isHidden())
                continue;
            // With a Bottom anchor the height grows with the parent. Height 100, anchorBase height
            // 400 and parent height 500 give 200, never below 0.
            int h = c.explicitBounds.height();
            if (c.anchors.Bottom && (pass == TAlign::Top || pass == TAlign::Bottom))
                h = std::max(0, h + size.height() - c.anchorBase.height());
            const int w = c.explicitBounds.width();
            switch (pass) {
            case TAlign::Top:
                place(c, QRect(rest.left(), rest.top(), rest.width(), h));
                rest.setTop(rest.top() + h);
                break;
            case TAlign::Bottom:
                // QRect's bottom is inclusive, hence the +1. With free rows 0..499 and height 50,
                // the control goes at 450 and rows 0..449 stay free.
                place(c, QRect(rest.left(), rest.bottom() + 1 - h, rest.width(), h));
                rest.setBottom(rest.bottom() - h);
                break;
            case TAlign::Left:
                // Left and Right strips fill the remaining height, clamped at 0 because top and
                // bottom strips can overrun the area.
                place(c, QRect(rest.left(), rest.top(), w, std::max(0, rest.height())));
                rest.setLeft(rest.left() + w);
                break;
            case TAlign::Right:
                place(c, QRect(rest.right() + 1 - w, rest.top(), w, std::max(0, rest.height())));
                rest.setRight(rest.right() - w);
                break;
            default:
                // The free area is not shrunk here, so several Client children share the same
                // rectangle.
                place(c, QRect(rest.topLeft(), QSize(std::max(0, rest.width()), std::max(0, rest.height()))));
                break;
            }
        }
    }
    // Unaligned children start from their explicit bounds each time, so shifts do not accumulate;
    // hidden ones are placed too.
    for (TControl* child : children) {
        ControlCore& c = child->core();
        if (c.align != TAlign::None || !c.widget)
            continue;
        QRect r = c.explicitBounds;
        const int dx = size.width() - c.anchorBase.width();
        const int dy = size.height() - c.anchorBase.height();
        // Take left 10, width 80, anchorBase width 300 and parent width 400, so dx is 100. Right
        // alone moves left to 110; Left with Right widens to 180; otherwise nothing changes
        // horizontally.
        if (c.anchors.Right && c.anchors.Left)
            r.setWidth(std::max(0, r.width() + dx));
        else if (c.anchors.Right)
            r.moveLeft(r.left() + dx);
        if (c.anchors.Bottom && c.anchors.Top)
            r.setHeight(std::max(0, r.height() + dy));
        else if (c.anchors.Bottom)
            r.moveTop(r.top() + dy);
        place(c, r);
    }
    inRealign = false;
}

// Maps the point from an inner widget into the control widget, then makes it relative to the
// inside of the frame.
QPoint ControlCore::toClient(const QWidget* from, QPoint point) const
{
    const QPoint inWidget = from == widget ? point : from->mapTo(widget.data(), point);
    return inWidget - widget->contentsRect().topLeft();
}

bool ControlCore::contextPopup(const QWidget* from, QPoint pos, QPoint globalPos, bool fromKeyboard)
{
    // Returning false leaves the event to Qt when nothing here would react.
    if (!self->OnContextPopup && !popup)
        return false;
    // A keyboard request has no mouse point, so the handler gets (-1, -1).
    const QPoint p = fromKeyboard ? QPoint(-1, -1) : toClient(from, pos);
    bool handled = false;
    qt::fire(self->OnContextPopup, self, TPoint{p.x(), p.y()}, handled);
    // A handler that sets handled stops the popup menu; the event counts as consumed either way.
    if (!handled && popup)
        popup->Popup(globalPos.x(), globalPos.y());
    return true;
}

// The owner comes from the parent's ownerForChildren, while layout uses the parent itself.
TControl::TControl(TWinControl* parent)
    : TComponent(parent ? parent->ownerForChildren() : nullptr), m_core(std::make_unique<ControlCore>(this, parent))
{
}

TControl::~TControl() = default;

TWinControl* TControl::Parent() const { return m_core->parent; }
int TControl::Left() const { return m_core->bounds.left(); }
int TControl::Top() const { return m_core->bounds.top(); }
int TControl::Width() const { return m_core->bounds.width(); }
int TControl::Height() const { return m_core->bounds.height(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    ControlCore& c = *m_core;
    // Negative sizes become 0, and these values become the explicit bounds that layout starts
    // from.
    c.explicitBounds = c.bounds = QRect(left, top, std::max(0, width), std::max(0, height));
    if (c.parent)
        c.anchorBase = sizeOf(c.parent->core().clientWidget());
    if (c.widget)
        c.widget->setGeometry(c.bounds);
    // For an aligned control the parent's layout decides the final place, so the bounds just set
    // may change. Otherwise only this control's children are laid out again.
    if (c.parent && c.align != TAlign::None)
        c.parent->core().realign();
    else
        c.realign();
}

// Each of these goes through SetBounds, so each also resets the anchor base.
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

TAlign TControl::Align() const { return m_core->align; }

void TControl::SetAlign(TAlign align)
{
    m_core->align = align;
    if (m_core->parent)
        m_core->parent->core().realign();
}

TAnchors TControl::Anchors() const { return m_core->anchors; }

void TControl::SetAnchors(TAnchors anchors)
{
    m_core->anchors = anchors;
    // Re-applying the current bounds makes them the explicit bounds and takes the parent's present
    // size as the new anchor base.
    SetBounds(Left(), Top(), Width(), Height());
}

int TControl::ClientWidth() const
{
    const QWidget* w = m_core->clientWidget();
    if (!w)
        return 0;
    int width = w->contentsRect().width();
    // isVisibleTo looks at the scroll bar relative to the area, so it counts even while the form
    // is not shown.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w); area && area->verticalScrollBar()->isVisibleTo(area))
        width -= area->verticalScrollBar()->width();
    return std::max(0, width);
}

int TControl::ClientHeight() const
{
    const QWidget* w = m_core->clientWidget();
    if (!w)
        return 0;
    int height = w->contentsRect().height();
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(w); area && area->horizontalScrollBar()->isVisibleTo(area))
        height -= area->horizontalScrollBar()->height();
    return std::max(0, height);
}

bool TControl::Visible() const { return m_core->widget && !m_core->widget->isHidden(); }

void TControl::SetVisible(bool visible)
{
    if (!m_core->widget)
        return;
    m_core->widget->setVisible(visible);
    // Only aligned controls change the parent's layout, because a hidden one gives up its strip.
    if (m_core->parent && m_core->align != TAlign::None)
        m_core->parent->core().realign();
}

bool TControl::Enabled() const { return m_core->widget && m_core->widget->isEnabled(); }

void TControl::SetEnabled(bool enabled)
{
    if (m_core->widget)
        m_core->widget->setEnabled(enabled);
}

void TControl::SetColor(TColor color)
{
    QWidget* w = m_core->widget;
    if (!w)
        return;
    QPalette palette = w->palette();
    // Base colours edit and list backgrounds and Window colours the rest; autofill makes a plain
    // widget paint it.
    palette.setColor(QPalette::Base, qt::toQColor(color));
    palette.setColor(QPalette::Window, qt::toQColor(color));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void TControl::SetFontHeight(int pixels)
{
    // 0 is ignored, and a negative height counts by its size, so -12 sets 12 pixels.
    if (!m_core->widget || pixels == 0)
        return;
    QFont font = m_core->widget->font();
    font.setPixelSize(std::abs(pixels));
    m_core->widget->setFont(font);
}

void TControl::SetFont(const std::string& name, int pixels, TFontPitch pitch)
{
    // The classic sans-serif face is a bitmap font whose smallest size is 8 point, 11 pixels on the usual screen.
    constexpr int kSmallestPixels = 11;
    if (!m_core->widget)
        return;
    QFont font = m_core->widget->font();
    font.setFamily(qt::toQt(name));
    // 8 becomes 11, and -14 becomes 14.
    font.setPixelSize(std::max(std::abs(pixels), kSmallestPixels));
    // Measured, since font files do not always declare their pitch.
    const auto fixed = [](const QFont& f) {
        const QFontMetrics m(f);
        // Equal advances for 'i' and 'M' are taken to mean a fixed-pitch face.
        return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('M'));
    };
    if (pitch == TFontPitch::Fixed && !fixed(font)) {
        font.setStyleHint(QFont::Monospace);
        // The system fixed font is tried first, then DejaVu Sans Mono; if neither measures fixed,
        // the last one stays.
        for (const QString& family : {QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                                      QStringLiteral("DejaVu Sans Mono")}) {
            font.setFamily(family);
            if (fixed(font))
                break;
        }
    }
    m_core->widget->setFont(font);
}

TPopupMenu* TControl::PopupMenu() const { return m_core->popup; }
void TControl::SetPopupMenu(TPopupMenu* menu) { m_core->popup = menu; }

void TControl::Repaint()
{
    QWidget* w = m_core->widget;
    // A scroll area's content is drawn by its viewport, so the viewport is repainted at once;
    // nothing happens without a widget.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->repaint();
    else if (w)
        w->repaint();
}

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {}

} // namespace vorn
