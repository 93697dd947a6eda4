// The status bar: progress clamping and drawing, the processing of pending messages, the two text panels.
#include "AppFixture.h"

#include "engine/unRecord.h"
#include "platform/StatusBar.h"
#include "platform/qt/TestAccess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>

using namespace vorn;
using namespace vorn::test;

namespace {

// Counts the posted events it receives: they arrive only when pending messages are processed.
class PostedCounter : public QObject {
public:
    int count = 0;
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++count;
        return true;
    }
};

QRgb rgb(std::uint32_t colour) { return qRgb((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF); }

} // namespace

class StatusBar : public FormTest {
protected:
    TStatusPanel* panel(int i) { return form->Stats->Panels(i); }
    QImage grabBar() { return qt::widgetOf(*form->Stats)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(StatusBar, StartsWithAHiddenBarAndTwoPanels)
{
    ASSERT_EQ(form->Stats->PanelCount(), 2);
    EXPECT_EQ(form->Stats->Height(), 18);
    EXPECT_EQ(panel(0)->Width(), 0);
    EXPECT_EQ(panel(0)->Style(), TStatusPanelStyle::OwnerDraw);
    EXPECT_EQ(panel(0)->Bevel(), TStatusPanelBevel::None);
    EXPECT_EQ(panel(1)->Width(), 50);
    EXPECT_EQ(panel(1)->Style(), TStatusPanelStyle::Text);
    EXPECT_EQ(form->Progress, 0);
}

TEST_F(StatusBar, PercentsAreClampedAndZeroHidesTheBar)
{
    struct Case {
        std::int32_t percent;
        std::int32_t stored;
        int width;
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 100}, {150, 100, 100}, {100, 100, 100}, {-5, 0, 0}, {57, 57, 100}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        SetProgress(c.percent);
        EXPECT_EQ(form->Progress, c.stored);
        EXPECT_EQ(panel(0)->Width(), c.width);
    }
    // A zero collapses the panel even when zero is stored already.
    panel(0)->SetWidth(100);
    SetProgress(0);
    EXPECT_EQ(panel(0)->Width(), 0);
}

TEST_F(StatusBar, PendingMessagesAreProcessedOnEveryTenthChange)
{
    PumpCounter = 0;
    PostedCounter posted;
    posted.post();
    for (std::int32_t p = 1; p <= 9; ++p)
        SetProgress(p);
    SetProgress(9);  // unchanged: not counted
    EXPECT_EQ(posted.count, 0);
    SetProgress(10);
    EXPECT_EQ(posted.count, 1);
    EXPECT_EQ(PumpCounter, 0);

    // The count runs on across operations; what is shown decides, so steps past the total are no change.
    posted.post();
    for (std::int32_t p : {20, 30, 40, 50, 60, 70, 80, 90, 100})
        SetProgress(p);
    EXPECT_EQ(posted.count, 1);
    for (std::int32_t p = 101; p < 5000; ++p)
        SetProgress(p);
    EXPECT_EQ(PumpCounter, 9);
    EXPECT_EQ(posted.count, 1);
    EXPECT_EQ(form->Progress, 100);
    SetProgress(-5);
    SetProgress(-6);
    EXPECT_EQ(PumpCounter, 0);
    EXPECT_EQ(posted.count, 2);
}

TEST_F(StatusBar, BarShowsTheDonePartThePhaseAndTheLeftEdge)
{
    SetStatusPhase("");
    SetProgress(40);
    QImage bar = grabBar();
    ASSERT_GE(bar.width(), 150);
    const int mid = bar.height() / 2;
    EXPECT_EQ(bar.pixel(0, mid), rgb(0x000000));
    EXPECT_EQ(bar.pixel(20, mid), rgb(0xCCCCCC));
    EXPECT_EQ(bar.pixel(40, mid), rgb(0x000000));  // outline of the part still to do
    EXPECT_EQ(bar.pixel(70, mid), rgb(0xFFFFFF));
    EXPECT_EQ(bar.pixel(20, 0), rgb(0x000000));

    // The phase stands in a white box centred on the bar.
    SetStatusPhase("Parsing");
    bar = grabBar();
    int dark = 0;
    for (int x = 21; x < 79; ++x)
        for (int y = 1; y < bar.height() - 1; ++y)
            dark += qGray(bar.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
    EXPECT_EQ(bar.pixel(50 - 1, 1), rgb(0xFFFFFF));

    SetProgress(0);
    EXPECT_EQ(panel(0)->Width(), 0);
}

TEST_F(StatusBar, TextsGoToTheirPanelsAndTheClassToTheWindow)
{
    SetStatusPhase("Build Tree");
    SetStatusMessage("a.cpp/X/");
    EXPECT_EQ(panel(0)->Text(), "Build Tree");
    EXPECT_EQ(panel(1)->Text(), "a.cpp/X/");
    // A phase set while the bar is hidden keeps the bar hidden.
    EXPECT_EQ(panel(0)->Width(), 0);

    builder().Open(writeFile("c.cpp", "class A {};\r\n"));
    auto* cls = static_cast<unClass*>(builder().Root->First());
    SetCurrentClass(cls);
    EXPECT_EQ(form->CurrentClass, cls);
    SetCurrentClass(nullptr);
    EXPECT_EQ(form->CurrentClass, nullptr);
}
