/*
 * Implements the status bar on a Qt widget that paints into a kept QImage: each paint event runs
 * the render callback over that image and then copies the image to the screen. The bar owns its
 * panels, and every panel setter calls panelChanged, which only asks the widget for a repaint. The
 * bar's TCanvas targets the same image, and its change callback also asks for a repaint.
 */
#include "platform/StatusBar.h"

#include "platform/qt/CanvasImpl.h"
#include "platform/qt/Colors.h"
#include "platform/qt/ControlCore.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/QtText.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// Paints into a kept image, so drawing on the bar's canvas between paints lands on what the bar shows.
class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(QWidget* parent) : QWidget(parent) {}
    QImage surface;
    std::function<void(QPainter&)> render;

    void ensureSurface()
    {
        // expandedTo keeps the image at least 1 by 1, so a widget of zero size still gets a valid
        // image.
        const QSize size = this->size().expandedTo(QSize(1, 1));
        // The image is remade and filled with the face colour only when the size changes;
        // otherwise its earlier contents are kept.
        if (surface.size() != size) {
            surface = QImage(size, QImage::Format_ARGB32_Premultiplied);
            surface.fill(qt::toQColor(clBtnFace));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        ensureSurface();
        {
            QPainter p(&surface);
            render(p);
        }
        QPainter(this).drawImage(0, 0, surface);
    }
};

} // namespace

struct TStatusBar::Impl {
    StatusBarWidget* widget = nullptr;
    std::vector<std::unique_ptr<TStatusPanel>> panels;
    std::unique_ptr<TCanvas> canvas;
};

void TStatusPanel::SetWidth(int width)
{
    // A negative width is clamped to 0, and a panel of width 0 is skipped when painting.
    m_width = std::max(0, width);
    m_bar.panelChanged();
}

void TStatusPanel::SetText(const std::string& text)
{
    m_text = text;
    m_bar.panelChanged();
}

void TStatusPanel::SetStyle(TStatusPanelStyle style)
{
    m_style = style;
    m_bar.panelChanged();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel)
{
    m_bevel = bevel;
    m_bar.panelChanged();
}

TStatusBar::TStatusBar(TWinControl* parent) : TControl(parent), m_impl(std::make_unique<Impl>())
{
    auto* widget = new StatusBarWidget(ControlCore::parentWidget(parent));
    m_impl->widget = widget;
    auto canvasImpl = std::make_unique<CanvasImpl>();
    canvasImpl->device = &widget->surface;
    canvasImpl->font = widget->font();
    canvasImpl->changed = [widget] { widget->update(); };
    m_impl->canvas = std::make_unique<TCanvas>(std::move(canvasImpl));
    // Panels are laid out left to right from x = 0. Each takes its own Width except the last,
    // which runs to the bar's right edge. For example, widths 50 and 80 on a 300-wide bar give the
    // rectangles 0..50 and 50..300.
    widget->render = [this](QPainter& p) {
        StatusBarWidget* w = m_impl->widget;
        p.fillRect(w->rect(), qt::toQColor(clBtnFace));
        int x = 0;
        for (std::size_t i = 0; i < m_impl->panels.size(); ++i) {
            TStatusPanel& panel = *m_impl->panels[i];
            const bool last = i + 1 == m_impl->panels.size();
            const int right = last ? w->width() : x + panel.Width();
            // If the earlier panels already run past the right edge, the last panel's width clamps
            // to 0 and the panel is skipped.
            const QRect r(x, 0, std::max(0, right - x), w->height());
            x = right;
            if (r.width() == 0)
                continue;
            // A lowered bevel draws dark lines along the top and left and light lines along the
            // right and bottom.
            if (panel.Bevel() == TStatusPanelBevel::Lowered) {
                p.setPen(w->palette().color(QPalette::Dark));
                p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
                p.drawLine(r.left(), r.top(), r.left(), r.bottom());
                p.setPen(w->palette().color(QPalette::Light));
                p.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
                p.drawLine(r.left(), r.bottom(), r.right() - 1, r.bottom());
            }
            if (panel.Style() == TStatusPanelStyle::OwnerDraw) {
                // While the lease is held, OnDrawPanel gets a rectangle whose right and bottom are
                // exclusive. For example, QRect(50, 0, 250, 20) becomes TRect{50, 0, 300, 20}.
                qt::CanvasLease lease(*m_impl->canvas, p, w->font());
                qt::fire(OnDrawPanel, this, &panel, TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
            } else {
                p.setPen(w->palette().color(QPalette::WindowText));
                p.setFont(w->font());
                // The text is inset 3 pixels from the left and 2 from the right, on one line
                // centred vertically.
                p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                           qt::toQt(panel.Text()));
            }
        }
    };
    core().setWidget(widget);
}

// The render lambda captures this, so the widget is deleted here, before the bar it calls back
// into.
TStatusBar::~TStatusBar() { delete core().widget.data(); }

TStatusPanel* TStatusBar::AddPanel()
{
    // The new panel's index is the count before it is added, so indexes run 0, 1, 2 in the order
    // the panels are made.
    m_impl->panels.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(*this, PanelCount())));
    panelChanged();
    return m_impl->panels.back().get();
}

int TStatusBar::PanelCount() const { return static_cast<int>(m_impl->panels.size()); }

TStatusPanel* TStatusBar::Panels(int index) const
{
    // An index out of range gives nullptr.
    return index >= 0 && index < PanelCount() ? m_impl->panels[static_cast<std::size_t>(index)].get() : nullptr;
}

TRect TStatusBar::ClientRect() const { return TRect{0, 0, Width(), Height()}; }

TCanvas* TStatusBar::Canvas()
{
    // Before handing out the canvas, this makes sure the image exists at the current size and
    // copies the widget's font to the canvas.
    m_impl->widget->ensureSurface();
    m_impl->canvas->impl().font = m_impl->widget->font();
    return m_impl->canvas.get();
}

void TStatusBar::panelChanged() { m_impl->widget->update(); }

} // namespace vorn
