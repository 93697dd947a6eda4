/*
 * Canvas drawing on Qt. A TCanvas holds a CanvasImpl that either has a painter lent through
 * CanvasLease during a paint or has a paint device. Each drawing call opens a Painting for its own
 * duration. A Painting uses the lent painter between save and restore, or opens its own QPainter
 * on the device and calls changed when it closes. With neither painter nor device, calls draw
 * nothing. Rectangle and LineTo follow the classic pixel rules, with right and bottom edges
 * exclusive, and TImageList keeps 16 x 16 pixmaps to draw by index.
 */
#include "platform/Graphics.h"

#include "platform/qt/CanvasImpl.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QIcon>

#include <cstdlib>
#include <optional>

namespace vorn {

namespace qt {

// Lends painter and font to the canvas. The previous painter is restored when the lease ends, so
// leases can nest; the font stays as set.
CanvasLease::CanvasLease(TCanvas& canvas, QPainter& painter, const QFont& font)
    : m_impl(canvas.impl()), m_previous(m_impl.painter)
{
    m_impl.painter = &painter;
    m_impl.font = font;
}

CanvasLease::~CanvasLease() { m_impl.painter = m_previous; }

} // namespace qt

namespace {

// The painter of a canvas for one drawing operation: the lent one, or one opened on the device.
class Painting {
public:
    // A lent painter is preferred; save keeps one call's pen, font and hints from leaking into the
    // lender's painting.
    explicit Painting(CanvasImpl& impl) : m_impl(impl)
    {
        if (impl.painter) {
            m_painter = impl.painter;
            m_painter->save();
        } else if (impl.device) {
            m_own.emplace(impl.device);
            m_painter = &*m_own;
        }
        // Antialiasing is switched off so that rectangles and lines land on whole pixels.
        if (m_painter)
            m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    ~Painting()
    {
        // A lent painter gets its state back. An owned one is ended first, and then changed tells
        // observers the device content changed.
        if (m_impl.painter)
            m_painter->restore();
        else if (m_own) {
            m_own->end();
            if (m_impl.changed)
                m_impl.changed();
        }
    }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    QPainter* operator->() const { return m_painter; }
    explicit operator bool() const { return m_painter != nullptr; }

private:
    CanvasImpl& m_impl;
    std::optional<QPainter> m_own;
    QPainter* m_painter = nullptr;
};

QFont fontOf(const CanvasImpl& impl, const TFont& font)
{
    // Face and size come from the canvas font (the one the lease set); only the underline comes
    // from TFont.
    QFont f = impl.font;
    f.setUnderline(font.Underline);
    return f;
}

} // namespace

TCanvas::TCanvas(std::unique_ptr<CanvasImpl> impl) : m_impl(std::move(impl)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    // Swapping lets reversed corners give the same rectangle.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    Painting p(*m_impl);
    if (!p)
        return;
    const QColor brush = qt::toQColor(Brush.Color);
    if (Pen.Style == TPenStyle::Clear) {
        // With a clear pen only the fill is drawn, one pixel smaller: (0, 0, 10, 10) fills 9 x 9
        // at the origin.
        if (right - left > 1 && bottom - top > 1)
            p->fillRect(QRect(left, top, right - left - 1, bottom - top - 1), brush);
        return;
    }
    // An empty rectangle draws nothing.
    if (right - left < 1 || bottom - top < 1)
        return;
    // The whole rectangle is filled in the pen colour, then the brush covers the inside, leaving a
    // 1-pixel outline. For (0, 0, 10, 10) the brush fills 8 x 8 at (1, 1).
    p->fillRect(QRect(left, top, right - left, bottom - top), qt::toQColor(Pen.Color));
    if (right - left > 2 && bottom - top > 2)
        p->fillRect(QRect(left + 1, top + 1, right - left - 2, bottom - top - 2), brush);
}

void TCanvas::Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    Painting p(*m_impl);
    if (!p)
        return;
    const QFont font = fontOf(*m_impl, Font);
    const QFontMetrics metrics(font);
    const QString s = qt::toQt(text);
    // The background box is as wide as the text's advance and as tall as the font height.
    p->fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()), qt::toQColor(Brush.Color));
    p->setFont(font);
    p->setPen(qt::toQColor(Font.Color));
    // The baseline sits at y plus the ascent, so y is the top of the text.
    p->drawText(QPoint(x, y + metrics.ascent()), s);
}

int TCanvas::TextWidth(const std::string& text) const
{
    return QFontMetrics(fontOf(*m_impl, Font)).horizontalAdvance(qt::toQt(text));
}

int TCanvas::TextHeight(const std::string& text) const
{
    (void)text;
    return QFontMetrics(fontOf(*m_impl, Font)).height();
}

void TCanvas::MoveTo(int x, int y) { m_penPos = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = m_penPos;
    // The pen moves even when nothing is drawn.
    m_penPos = {x, y};
    if (Pen.Style == TPenStyle::Clear)
        return;
    Painting p(*m_impl);
    if (!p)
        return;
    p->setPen(qt::toQColor(Pen.Color));
    // Bresenham without the last point, as the classic line drawing does.
    int x0 = from.X, y0 = from.Y;
    // dy is kept negative, so err = dx + dy tracks both axes. From (0, 0) to (3, 1) this plots (0,
    // 0), (1, 0) and (2, 1); the loop stops on reaching the end point, so the end point is not
    // plotted.
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        p->drawPoint(x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

TImageList::TImageList(TComponent* owner) : TComponent(owner), m_impl(std::make_unique<Impl>()) {}

TImageList::~TImageList() = default;

int TImageList::Add(std::string_view imageData)
{
    QPixmap pixmap;
    // Qt works out the image format from the bytes. Bytes that do not load, or an image of any
    // other size, add nothing.
    if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(imageData.data()), static_cast<uint>(imageData.size())) ||
        pixmap.width() != 16 || pixmap.height() != 16)
        return -1;
    m_impl->images.push_back(pixmap);
    // The index is the position in the list: the first image added gets 0.
    return static_cast<int>(m_impl->images.size()) - 1;
}

int TImageList::Count() const { return static_cast<int>(m_impl->images.size()); }

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const
{
    // A null canvas or an index outside the list draws nothing.
    if (!canvas || index < 0 || index >= Count())
        return;
    Painting p(canvas->impl());
    if (!p)
        return;
    const QPixmap& image = m_impl->images[static_cast<std::size_t>(index)];
    // A disabled image is drawn as Qt's disabled-mode pixmap of an icon made from it.
    p->drawPixmap(x, y, enabled ? image : QIcon(image).pixmap(image.size(), QIcon::Disabled));
}

} // namespace vorn
