// Forms and the placement of controls: captions, showing, border styles, centring, sizes, colours, the see-through
// colour, alignment and anchors, page controls.
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StatusBar.h"
#include "platform/StdCtrls.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include <string>

namespace vorn {
namespace {

// Bounds are compared as one value, and PrintTo lets gtest print a failing Rect as left,top
// widthxheight.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};
Rect boundsOf(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
void PrintTo(const Rect& r, std::ostream* os) { *os << r.left << "," << r.top << " " << r.width << "x" << r.height; }

class FormTest : public testing::Test {
protected:
    // Forms made with Application->CreateForm are destroyed after each test so none reach the next
    // one. The scripted dialog service is a fixture member, so every test runs with it installed.
    void TearDown() override { Application->DestroyForms(); }
    ScriptedDialogs dialogs;
};

TEST_F(FormTest, CaptionShowHideAndTheShowAndResizeEvents)
{
    TForm form;
    int shown = 0;
    int resized = 0;
    form.OnShow = [&](TObject*) { ++shown; };
    form.OnResize = [&](TObject*) { ++resized; };
    form.SetCaption("Vorn [a.cpp] [*]");
    EXPECT_EQ(form.Caption(), "Vorn [a.cpp] [*]");
    // A new form starts hidden.
    EXPECT_FALSE(form.Visible());
    form.Show();
    EXPECT_EQ(qt::widgetOf(form)->windowHandle()->title(), QStringLiteral("Vorn [a.cpp] [*]"));
    EXPECT_TRUE(form.Visible());
    // A second Show on a visible form does not fire OnShow again; after Hide, Show fires it once
    // more.
    form.Show();
    EXPECT_EQ(shown, 1);
    form.Hide();
    EXPECT_FALSE(form.Visible());
    form.Show();
    EXPECT_EQ(shown, 2);
    const int before = resized;
    // OnResize fires once the events of the new client size are processed, and the client size
    // reads back exactly.
    form.SetClientSize(320, 240);
    QApplication::processEvents();
    EXPECT_GT(resized, before);
    EXPECT_EQ(form.ClientWidth(), 320);
    EXPECT_EQ(form.ClientHeight(), 240);
}

TEST_F(FormTest, BorderAndFormStylesGiveTheWindowFlags)
{
    TForm form;
    const auto flags = [&] { return qt::widgetOf(form)->windowFlags(); };
    // The window type is compared through the type mask, since the flags also carry hints such as
    // stay-on-top.
    form.SetBorderStyle(TFormBorderStyle::ToolWindow);
    EXPECT_EQ(flags() & Qt::WindowType_Mask, Qt::Tool);
    form.SetFormStyle(TFormStyle::StayOnTop);
    EXPECT_TRUE(flags() & Qt::WindowStaysOnTopHint);
    form.SetBorderStyle(TFormBorderStyle::None);
    EXPECT_TRUE(flags() & Qt::FramelessWindowHint);
    form.SetBorderStyle(TFormBorderStyle::Dialog);
    EXPECT_EQ(flags() & Qt::WindowType_Mask, Qt::Dialog);
    form.SetClientSize(469, 423);
    // A dialog border fixes the size: the minimum equals the maximum after the client size is set.
    EXPECT_EQ(qt::widgetOf(form)->minimumSize(), qt::widgetOf(form)->maximumSize()); // not resizable
    form.SetBorderStyle(TFormBorderStyle::Sizeable);
    // With Sizeable, SetMinSize sets the widget's minimum size.
    form.SetMinSize(351, 346);
    EXPECT_EQ(qt::widgetOf(form)->minimumSize(), QSize(351, 346));
}

TEST_F(FormTest, FormsAreCentredOnTheScreenOrOnTheMainForm)
{
    TForm* main = nullptr;
    Application->CreateForm(main);
    // SetSize sets the outer frame size, unlike SetClientSize.
    main->SetSize(668, 577);
    main->SetPosition(TPosition::ScreenCenter);
    main->Show();
    EXPECT_EQ(qt::widgetOf(*main)->frameGeometry().size(), QSize(668, 577));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The form is centred within one pixel, since halving odd sizes may round.
    EXPECT_LE((qt::widgetOf(*main)->frameGeometry().center() - screen.center()).manhattanLength(), 1);

    main->Hide();
    // Main is moved away from the centre before the child shows, so the child must follow main's
    // current place, not the screen.
    qt::widgetOf(*main)->move(10, 20);
    main->Show();
    TForm* child = nullptr;
    Application->CreateForm(child);
    child->SetClientSize(289, 151);
    child->SetPosition(TPosition::OwnerFormCenter);
    child->Show();
    EXPECT_LE((qt::widgetOf(*child)->frameGeometry().center() - qt::widgetOf(*main)->frameGeometry().center()).manhattanLength(), 1);
}

TEST_F(FormTest, SeeThroughColourMasksOutEveryPixelOfThatColour)
{
    TForm form;
    form.SetBorderStyle(TFormBorderStyle::None);
    form.SetClientSize(40, 30);
    form.SetColor(clYellow);
    TBevel shape(&form);
    shape.SetColor(clBlack);
    shape.SetBounds(10, 10, 20, 10);
    form.SetTransparentColorValue(clYellow);
    form.SetTransparentColor(true);
    form.Show();
    // The form is yellow with a black 20 by 10 bevel at (10,10). The mask leaves out the yellow
    // pixels, such as (2,2) and (35,25), and keeps (15,12) inside the bevel.
    const QRegion mask = qt::widgetOf(form)->mask();
    EXPECT_FALSE(mask.contains(QPoint(2, 2)));
    EXPECT_FALSE(mask.contains(QPoint(35, 25)));
    EXPECT_TRUE(mask.contains(QPoint(15, 12)));
}

TEST_F(FormTest, AlignedControlsShareTheClientAreaInTheirOrder)
{
    TForm form;
    form.SetClientSize(668, 520);
    TStatusBar stats(&form);
    stats.SetHeight(18);
    stats.SetAlign(TAlign::Bottom);
    TPageControl pages(&form);
    pages.SetAlign(TAlign::Client);
    TTabSheet sheet1(&pages);
    TTabSheet sheet2(&pages);
    sheet1.SetCaption("TabMain");
    sheet2.SetCaption("TabEnums");
    TMemo tree(&sheet1);
    tree.SetWidth(249);
    tree.SetAlign(TAlign::Left);
    TSplitter splitter(&sheet1);
    splitter.SetWidth(3);
    splitter.SetAlign(TAlign::Left);
    TMemo grid(&sheet1);
    grid.SetAlign(TAlign::Client);

    // For a 668 by 520 client, the bottom-aligned status bar takes the last 18 rows from y 502,
    // and the page control takes the 668 by 502 above it. On the sheet, left-aligned controls
    // stack in the order they were made: tree 0 to 248, splitter at 249, grid from 252 to the
    // sheet's right edge.
    EXPECT_EQ(boundsOf(stats), (Rect{0, 502, 668, 18}));
    EXPECT_EQ(boundsOf(pages), (Rect{0, 0, 668, 502}));
    const int sheetHeight = sheet1.ClientHeight();
    EXPECT_EQ(sheet1.ClientWidth(), sheet2.ClientWidth());
    EXPECT_EQ(boundsOf(tree), (Rect{0, 0, 249, sheetHeight}));
    EXPECT_EQ(boundsOf(splitter), (Rect{249, 0, 3, sheetHeight}));
    EXPECT_EQ(boundsOf(grid), (Rect{252, 0, sheet1.ClientWidth() - 252, sheetHeight}));

    // Aligned controls follow a new client size: the status bar moves to y 400 - 18 = 382, and the
    // grid and tree keep filling the sheet.
    form.SetClientSize(700, 400);
    EXPECT_EQ(boundsOf(stats), (Rect{0, 382, 700, 18}));
    EXPECT_EQ(grid.Width(), sheet1.ClientWidth() - 252);
    EXPECT_EQ(tree.Height(), sheet1.ClientHeight());

    // Activating a page hides the other sheet's widget; tab texts come from the sheet captions.
    pages.SetActivePage(&sheet2);
    EXPECT_EQ(pages.ActivePage(), &sheet2);
    EXPECT_EQ(pages.PageCount(), 2);
    auto* tabs = qt::widgetOf(pages)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("TabEnums"));
    EXPECT_TRUE(qt::widgetOf(sheet1)->isHidden());
    EXPECT_FALSE(qt::widgetOf(sheet2)->isHidden());
}

TEST_F(FormTest, APageTabLightsUpUnderTheMouse)
{
    TForm form;
    form.SetClientSize(400, 300);
    TPageControl pages(&form);
    pages.SetAlign(TAlign::Client);
    TTabSheet sheet1(&pages);
    TTabSheet sheet2(&pages);
    sheet1.SetCaption("TabMain");
    sheet2.SetCaption("TabEnums");
    form.Show();
    auto* tabs = qt::widgetOf(pages)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // The grabs are compared only within the tab rectangles.
    const QRect second = tabs->tabRect(1);
    const QImage before = tabs->grab().toImage();
    // Mouse moves are sent straight to the tab bar with no button held, as hovering gives.
    const auto move = [&](QPoint to) {
        QMouseEvent moved(QEvent::MouseMove, QPointF(to), tabs->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tabs, &moved);
    };
    move(second.center());
    const QImage hot = tabs->grab().toImage();
    EXPECT_NE(hot.copy(second), before.copy(second));
    // Only that tab changes, and it goes back when the mouse leaves.
    EXPECT_EQ(hot.copy(tabs->tabRect(0)), before.copy(tabs->tabRect(0)));
    // A Leave event must repaint the hovered tab as it was before.
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(tabs, &left);
    EXPECT_EQ(tabs->grab().toImage().copy(second), before.copy(second));
}

TEST_F(FormTest, TheMenuBarStandsAboveTheClientArea)
{
    TForm form;
    TMainMenu menu(&form);
    menu.Items()->Add(std::make_unique<TMenuItem>(&form))->SetCaption("File");
    form.SetClientSize(300, 200);
    TMemo memo(&form);
    memo.SetAlign(TAlign::Client);
    form.Show();
    // The menu bar sits above the client area: ClientHeight stays 200 and the window is 200 plus
    // the bar high.
    const int bar = qt::menuBarOf(menu)->height();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_EQ(qt::widgetOf(form)->height(), 200 + bar);
    EXPECT_EQ(boundsOf(memo), (Rect{0, 0, 300, 200}));
    // A memo aligned to the client starts at client (0,0), which is the bar's height down in the
    // window.
    EXPECT_EQ(qt::widgetOf(memo)->mapTo(qt::widgetOf(form), QPoint(0, 0)), QPoint(0, bar));
}

TEST_F(FormTest, AnchoredControlsKeepTheirDistancesToTheEdges)
{
    TForm form;
    form.SetClientSize(371, 327);
    TBevel bevel(&form);
    bevel.SetBounds(0, 0, 371, 300);
    bevel.SetAlign(TAlign::Top);
    bevel.SetAnchors({true, true, true, true});
    TSpeedButton ok(&form);
    ok.SetBounds(323, 306, 41, 17);
    ok.SetAnchors({false, false, true, true});
    TMemo memo(&form);
    memo.SetBounds(8, 64, 354, 228);
    memo.SetAnchors({true, true, true, true});
    TEdit edit(&form);
    edit.SetBounds(8, 24, 321, 19);

    // The form grows by 100 in both directions. The top-aligned bevel, anchored on all sides,
    // widens to 471 and grows to 400 high. The button, tied to the right and bottom only, moves by
    // 100 and keeps its size. The memo, tied on all sides, grows by 100 each way, and the edit,
    // whose anchors are never set, stays put.
    form.SetClientSize(471, 427);
    EXPECT_EQ(boundsOf(bevel), (Rect{0, 0, 471, 400}));
    EXPECT_EQ(boundsOf(ok), (Rect{423, 406, 41, 17}));
    EXPECT_EQ(boundsOf(memo), (Rect{8, 64, 454, 328}));
    EXPECT_EQ(boundsOf(edit), (Rect{8, 24, 321, 19}));
    // Shrinking the form back returns the button to its first place.
    form.SetClientSize(371, 327);
    EXPECT_EQ(boundsOf(ok), (Rect{323, 306, 41, 17}));
}

TEST_F(FormTest, GroupBoxHoldsControlsAtItsOwnCoordinates)
{
    TForm form;
    form.SetClientSize(389, 160);
    TGroupBox box(&form);
    box.SetBounds(0, 0, 389, 129);
    box.SetAlign(TAlign::Top);
    box.SetCaption("SearchOptions");
    TCheckBox check(&box);
    check.SetBounds(16, 64, 281, 17);
    check.SetCaption("Class name");
    // A control made on the group box is a child of the box's widget, and its bounds are relative
    // to the box.
    EXPECT_EQ(qt::widgetOf(check)->parentWidget(), qt::widgetOf(box));
    EXPECT_EQ(qt::widgetOf(check)->geometry(), QRect(16, 64, 281, 17));
    EXPECT_FALSE(check.Checked());
    check.SetChecked(true);
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(box.Width(), 389);
}

TEST_F(FormTest, ControlsAreVisibleUnlessHiddenAndCanBeDisabled)
{
    TForm form;
    form.Show();
    TLabel label(&form);
    label.SetLeft(8);
    label.SetTop(48);
    label.SetCaption("Value & more");
    // A new control is visible even though the form was shown before it was made.
    EXPECT_TRUE(label.Visible());
    EXPECT_TRUE(qt::widgetOf(label)->isVisible());
    EXPECT_EQ(label.Left(), 8);
    EXPECT_EQ(label.Top(), 48);
    // The width is above zero though it was never set.
    EXPECT_GT(label.Width(), 0);
    label.SetVisible(false);
    EXPECT_FALSE(label.Visible());
    label.SetEnabled(false);
    EXPECT_FALSE(label.Enabled());
}

} // namespace
} // namespace vorn
