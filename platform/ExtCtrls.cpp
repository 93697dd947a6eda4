/*
 * Each control creates its Qt widget inside the parent's client widget, hands it to
 * core().setWidget, and forwards clicks to its events through qt::fire. TImage keeps the loaded
 * image unchanged and rebuilds the shown picture when the image or the transparency flag changes.
 * TSplitter finds the sibling aligned to the same side whose edge touches it. Its widget calls
 * back for that sibling's clamped new size, to draw a preview line while dragging and to resize
 * the sibling on release.
 */
#include "platform/ExtCtrls.h"

#include "platform/qt/Colors.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRubberBand>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace vorn {

namespace {

class BevelWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A dark line on the second-to-last row over a light one on the last row gives the raised
    // look.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, height() - 2, width() - 1, height() - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

class ImageWidget : public QWidget {
public:
    using QWidget::QWidget;
    QPixmap picture;
    bool stretch = false;
    std::function<void()> onClick;

protected:
    // The picture is drawn unscaled at the top-left corner unless stretch is set.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (stretch)
            p.drawPixmap(rect(), picture);
        else
            p.drawPixmap(0, 0, picture);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left-button release still inside the widget counts, so dragging off cancels the
        // click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};

// All three callbacks are called whenever their events arrive, so TSplitter sets them before
// setWidget shows the widget.
class SplitterWidget : public QWidget {
public:
    explicit SplitterWidget(QWidget* parent) : QWidget(parent) {}
    std::function<void(int)> onDragged;     // the offset dragged, when the button is released
    std::function<QRect(int)> previewRect;  // where the line shows for an offset
    std::function<bool()> horizontal;       // dragged sideways (aligned left or right)

protected:
    void enterEvent(QEnterEvent*) override { setCursor(horizontal() ? Qt::SplitHCursor : Qt::SplitVCursor); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_dragging = true;
        // The start is kept in global coordinates, and the preview line is drawn on the parent at
        // offset 0.
        m_start = event->globalPosition().toPoint();
        m_band = std::make_unique<QRubberBand>(QRubberBand::Line, parentWidget());
        m_band->setGeometry(previewRect(0));
        m_band->show();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging && m_band)
            m_band->setGeometry(previewRect(offset(event)));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only the left button ends a drag; the line goes away before onDragged applies the
        // offset.
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        m_band.reset();
        onDragged(offset(event));
    }

private:
    int offset(QMouseEvent* event) const
    {
        // A press at x 200 and a release at x 230 give 30 for a sideways splitter.
        const QPoint delta = event->globalPosition().toPoint() - m_start;
        return horizontal() ? delta.x() : delta.y();
    }
    bool m_dragging = false;
    QPoint m_start;
    std::unique_ptr<QRubberBand> m_band;
};

} // namespace

TSpeedButton::TSpeedButton(TWinControl* parent) : TControl(parent)
{
    auto* button = new QToolButton(ControlCore::parentWidget(parent));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button is the connection's context, so the lambda goes away with the button.
    QObject::connect(button, &QToolButton::clicked, button, [this] { qt::fire(OnClick, this); });
    core().setWidget(button);
}

TSpeedButton::~TSpeedButton() { delete core().widget.data(); }

void TSpeedButton::SetCaption(const std::string& caption)
{
    m_caption = caption;
    // Ampersands are doubled so Qt shows them instead of making a shortcut: "Save & Exit" becomes
    // "Save && Exit".
    static_cast<QToolButton*>(core().widget.data())->setText(qt::toQt(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void TSpeedButton::SetFlat(bool flat) { static_cast<QToolButton*>(core().widget.data())->setAutoRaise(flat); }

TBevel::TBevel(TWinControl* parent) : TControl(parent)
{
    auto* bevel = new BevelWidget(ControlCore::parentWidget(parent));
    // Mouse events pass through to whatever lies beneath.
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    core().setWidget(bevel);
}

TBevel::~TBevel() = default;

struct TImage::Impl {
    ImageWidget* widget = nullptr;
    // The unmodified image is kept so the picture can be rebuilt when transparency changes.
    QImage source;
    bool autoSize = false;
    bool transparent = false;
};

TImage::TImage(TWinControl* parent) : TControl(parent), m_impl(std::make_unique<Impl>())
{
    m_impl->widget = new ImageWidget(ControlCore::parentWidget(parent));
    m_impl->widget->onClick = [this] { qt::fire(OnClick, this); };
    core().setWidget(m_impl->widget);
}

TImage::~TImage() { delete core().widget.data(); }

namespace {

QPixmap pictureOf(const QImage& source, bool transparent)
{
    if (!transparent || source.isNull())
        return QPixmap::fromImage(source);
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel is the key, and every pixel with exactly its ARGB value becomes fully
    // transparent.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}

} // namespace

bool TImage::LoadFromData(std::string_view imageData)
{
    QImage image;
    // On failure the previous picture and size stay.
    if (!image.loadFromData(reinterpret_cast<const uchar*>(imageData.data()), static_cast<int>(imageData.size())))
        return false;
    m_impl->source = image;
    m_impl->widget->picture = pictureOf(image, m_impl->transparent);
    // This goes through SetBounds, so layout and anchors follow the new size.
    if (m_impl->autoSize)
        SetBounds(Left(), Top(), image.width(), image.height());
    m_impl->widget->update();
    return true;
}

void TImage::SetAutoSize(bool autoSize)
{
    m_impl->autoSize = autoSize;
    // Without an image only the flag is kept, and the next load applies it.
    if (autoSize && !m_impl->source.isNull())
        SetBounds(Left(), Top(), m_impl->source.width(), m_impl->source.height());
}

void TImage::SetStretch(bool stretch)
{
    m_impl->widget->stretch = stretch;
    m_impl->widget->update();
}

void TImage::SetTransparent(bool transparent)
{
    m_impl->transparent = transparent;
    m_impl->widget->picture = pictureOf(m_impl->source, transparent);
    m_impl->widget->update();
}

struct TSplitter::Impl {
    // Read at each preview and at each release.
    int minSize = 30;
    // The sibling aligned to the same side that the splitter touches.
    TControl* neighbour(TSplitter& self) const
    {
        if (!self.Parent())
            return nullptr;
        // The first match in the parent's child order wins. A left-aligned splitter at Left 150
        // matches a sibling at Left 0 with Width 150.
        for (TControl* c : ControlCore::of(*self.Parent()).children) {
            if (c == &self || c->Align() != self.Align())
                continue;
            const bool touches = (self.Align() == TAlign::Left && c->Left() + c->Width() == self.Left()) ||
                                 (self.Align() == TAlign::Right && self.Left() + self.Width() == c->Left()) ||
                                 (self.Align() == TAlign::Top && c->Top() + c->Height() == self.Top()) ||
                                 (self.Align() == TAlign::Bottom && self.Top() + self.Height() == c->Top());
            if (touches)
                return c;
        }
        return nullptr;
    }
    bool horizontal(const TSplitter& self) const { return self.Align() == TAlign::Left || self.Align() == TAlign::Right; }
    // The neighbour's new size for a drag offset, kept between the minimum on both sides.
    int sizeFor(TSplitter& self, TControl& n, int offset) const
    {
        const bool h = horizontal(self);
        // A Left or Top neighbour lies before the splitter, so dragging right or down grows it. A
        // Right neighbour of width 200 dragged by +50 shrinks to 150.
        const int sign = self.Align() == TAlign::Left || self.Align() == TAlign::Top ? 1 : -1;
        const int old = h ? n.Width() : n.Height();
        const int parentExtent = h ? self.Parent()->ClientWidth() : self.Parent()->ClientHeight();
        // Client width 600, splitter width 5 and minimum 30 give a maximum of 565, which leaves
        // the minimum on the far side. The maximum never falls below minSize, so std::clamp always
        // gets a valid range.
        const int maxSize = std::max(minSize, parentExtent - (h ? self.Width() : self.Height()) - minSize);
        return std::clamp(old + sign * offset, minSize, maxSize);
    }
};

TSplitter::TSplitter(TWinControl* parent) : TControl(parent), m_impl(std::make_unique<Impl>())
{
    auto* splitter = new SplitterWidget(ControlCore::parentWidget(parent));
    splitter->horizontal = [this] { return m_impl->horizontal(*this); };
    // The line is the splitter shifted by the size change the drop would make, so it stops where
    // the sizes are clamped; with no neighbour it stays put.
    splitter->previewRect = [this](int offset) {
        QRect r = ControlCore::of(*this).bounds;
        TControl* n = m_impl->neighbour(*this);
        if (!n)
            return r;
        const int delta = m_impl->sizeFor(*this, *n, offset) - (m_impl->horizontal(*this) ? n->Width() : n->Height());
        const int sign = Align() == TAlign::Left || Align() == TAlign::Top ? 1 : -1;
        return m_impl->horizontal(*this) ? r.translated(sign * delta, 0) : r.translated(0, sign * delta);
    };
    splitter->onDragged = [this](int offset) {
        TControl* n = m_impl->neighbour(*this);
        if (!n)
            return;
        const int size = m_impl->sizeFor(*this, *n, offset);
        // The neighbour is aligned, so its setter lays out the parent again and the splitter is
        // placed again with it. OnMoved fires only when a neighbour was found.
        if (m_impl->horizontal(*this))
            n->SetWidth(size);
        else
            n->SetHeight(size);
        qt::fire(OnMoved, this);
    };
    core().setWidget(splitter);
}

TSplitter::~TSplitter() { delete core().widget.data(); }

void TSplitter::SetMinSize(int minSize) { m_impl->minSize = minSize; }

} // namespace vorn
