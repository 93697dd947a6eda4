/*
 * Provides a tabbed page control: a tab bar across the top and, below it, one child page per tab.
 * Impl::pages keeps the pages in tab order, so a page's position in that list is its tab index.
 * Creating or destroying a TTabSheet adds or removes the matching tab. The tab bar's
 * currentChanged signal shows the current page and hides the others, and customLayout sizes every
 * page to pageRect.
 */
#include "platform/PageControl.h"

#include "platform/qt/ControlCore.h"
#include "platform/qt/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <algorithm>

namespace vorn {

namespace {

// Width in pixels of the frame drawn around the page area.
constexpr int kFrame = 2;

// Tabs that light up under the mouse (hot tracking), which this style does not draw by itself.
class HotTabBar : public QTabBar {
public:
    explicit HotTabBar(QWidget* parent) : QTabBar(parent) { setMouseTracking(true); }
    int hot() const { return m_hot; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        setHot(tabAt(event->position().toPoint()));
        QTabBar::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        setHot(-1);
        QTabBar::leaveEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QTabBar::paintEvent(event);
        // The current tab keeps its normal look, and an index left over from a removed tab is
        // ignored.
        if (m_hot < 0 || m_hot >= count() || m_hot == currentIndex())
            return;
        QPainter p(this);
        const QRect r = tabRect(m_hot).adjusted(1, 1, -1, 0);
        QColor glow = palette().color(QPalette::Highlight);
        // Highlight colour at 40/255 opacity over the hovered tab, with a solid 2-pixel strip
        // along its top.
        glow.setAlpha(40);
        p.fillRect(r, glow);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 2), palette().color(QPalette::Highlight));
    }

private:
    void setHot(int index)
    {
        // Repaints only when the hovered tab actually changes, not on every mouse move.
        if (index == m_hot)
            return;
        m_hot = index;
        update();
    }
    int m_hot = -1;
};

class PageControlWidget : public QWidget {
public:
    explicit PageControlWidget(QWidget* parent) : QWidget(parent), tabs(new HotTabBar(this))
    {
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(true);
    }
    QRect pageRect() const
    {
        const int top = tabs->sizeHint().height();
        return QRect(kFrame, top + kFrame, std::max(0, width() - 2 * kFrame), std::max(0, height() - top - 2 * kFrame));
    }
    HotTabBar* tabs;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        // The frame is drawn around the page area widened by kFrame, so it fills the space left by
        // the inset.
        option.rect = pageRect().adjusted(-kFrame, -kFrame, kFrame, kFrame);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, this);
    }
};

} // namespace

struct TPageControl::Impl {
    PageControlWidget* widget = nullptr;
    // Kept in the same order as the tabs, so an index means the same page in both.
    std::vector<TTabSheet*> pages;
};

TPageControl::TPageControl(TWinControl* parent) : TWinControl(parent), m_impl(std::make_unique<Impl>())
{
    m_impl->widget = new PageControlWidget(ControlCore::parentWidget(parent));
    core().setWidget(m_impl->widget);
    core().customLayout = [this] {
        PageControlWidget* w = m_impl->widget;
        w->tabs->setGeometry(0, 0, w->width(), w->tabs->sizeHint().height());
        for (TTabSheet* page : m_impl->pages) {
            ControlCore& c = ControlCore::of(*page);
            // The bounds are stored as well as applied so the page's own layout (realign) works
            // from its real size.
            c.bounds = w->pageRect();
            c.widget->setGeometry(c.bounds);
            c.realign();
        }
    };
    QObject::connect(m_impl->widget->tabs, &QTabBar::currentChanged, m_impl->widget, [this](int index) {
        // An index of -1, when no tabs remain, hides every page.
        for (std::size_t i = 0; i < m_impl->pages.size(); ++i)
            ControlCore::of(*m_impl->pages[i]).widget->setVisible(static_cast<int>(i) == index);
    });
}

TPageControl::~TPageControl() { delete core().widget.data(); }

int TPageControl::PageCount() const { return static_cast<int>(m_impl->pages.size()); }

TTabSheet* TPageControl::Pages(int index) const
{
    return index >= 0 && index < PageCount() ? m_impl->pages[static_cast<std::size_t>(index)] : nullptr;
}

// Gives nullptr when no tab is current.
TTabSheet* TPageControl::ActivePage() const { return Pages(m_impl->widget->tabs->currentIndex()); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    const auto it = std::find(m_impl->pages.begin(), m_impl->pages.end(), page);
    // A page that belongs to another control, or nullptr, is ignored.
    if (it != m_impl->pages.end())
        m_impl->widget->tabs->setCurrentIndex(static_cast<int>(it - m_impl->pages.begin()));
}

TTabSheet::TTabSheet(TPageControl* pageControl) : TWinControl(pageControl), m_pageControl(pageControl)
{
    auto* page = new QWidget(ControlCore::of(*pageControl).widget);
    core().setWidget(page);
    auto& impl = *pageControl->m_impl;
    // The page is listed before its tab is added. Adding the first tab fires currentChanged, and
    // the handler must already find this page at that index.
    impl.pages.push_back(this);
    impl.widget->tabs->addTab(QString());
    // Only a page whose new tab became current starts out visible. In practice that is the first
    // page.
    page->setVisible(impl.widget->tabs->currentIndex() == static_cast<int>(impl.pages.size()) - 1);
    // Gives the new page its geometry right away instead of waiting for the next resize.
    ControlCore::of(*pageControl).realign();
}

TTabSheet::~TTabSheet()
{
    auto& impl = *m_pageControl->m_impl;
    const auto it = std::find(impl.pages.begin(), impl.pages.end(), this);
    if (it != impl.pages.end()) {
        const int index = static_cast<int>(it - impl.pages.begin());
        // The page is erased from the list before its tab is removed, so the currentChanged that
        // removeTab may fire sees indices that match the remaining tabs.
        impl.pages.erase(it);
        impl.widget->tabs->removeTab(index);
    }
}

void TTabSheet::SetCaption(const std::string& caption)
{
    m_caption = caption;
    const int index = PageIndex();
    if (index >= 0)
        m_pageControl->m_impl->widget->tabs->setTabText(index, qt::toQt(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

int TTabSheet::PageIndex() const
{
    const auto& pages = m_pageControl->m_impl->pages;
    const auto it = std::find(pages.begin(), pages.end(), this);
    // A linear search, so the index always reflects removals. It is -1 once the page has left the
    // control.
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

} // namespace vorn
