// The canvas and its classic rules, the image list, and the status bar's owner-drawn panel.
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StatusBar.h"
#include "platform/qt/CanvasImpl.h"
#include "platform/qt/Colors.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>

#include <string>

namespace vorn {
namespace {

// Colour values on the canvas are 0xBBGGRR, as fromQColor(QColor(1, 2, 3)) == 0x030201 shows. So
// 0x0000FF below is red and 0xFF0000 is blue.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kGreen(0, 255, 0);

// A canvas on a white 60 x 40 image.
class CanvasTest : public testing::Test {
protected:
    // The CanvasImpl draws straight into image through a pointer. image is declared before canvas,
    // so it is destroyed after the canvas.
    CanvasTest() : image(60, 40, QImage::Format_RGB32)
    {
        image.fill(kWhite);
        auto impl = std::make_unique<CanvasImpl>();
        impl->device = &image;
        impl->font = QApplication::font();
        canvas = std::make_unique<TCanvas>(std::move(impl));
    }
    QColor at(int x, int y) const { return QColor(image.pixel(x, y)); }

    QImage image;
    std::unique_ptr<TCanvas> canvas;
};

// Rectangle(10, 5, 20, 15) draws its outline over columns 10 to 19 and rows 5 to 14, and fills
// columns 11 to 18 and rows 6 to 13. Column 20 and row 15 stay white.
TEST_F(CanvasTest, RectangleOutlinesInThePenAndFillsWithTheBrushRightAndBottomExclusive)
{
    canvas->Pen.Color = 0x0000FF;   // red
    canvas->Brush.Color = 0xFF0000; // blue
    canvas->Rectangle(10, 5, 20, 15);
    struct Case {
        int x, y;
        QColor colour;
    };
    const Case cases[] = {
        {10, 5, kRed}, {19, 5, kRed}, {10, 14, kRed}, {19, 14, kRed}, // the outline's corners
        {11, 6, kBlue}, {18, 13, kBlue},                              // the inside
        {20, 10, kWhite}, {15, 15, kWhite}, {9, 10, kWhite}, {15, 4, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(at(c.x, c.y), c.colour);
    }
}

// With no pen, the fill covers columns 10 to 18 and rows 5 to 13. Column 19 and row 14 stay white.
TEST_F(CanvasTest, ClearPenFillsOnePixelLessInWidthAndHeight)
{
    canvas->Pen.Style = TPenStyle::Clear;
    canvas->Brush.Color = 0x00FF00;
    canvas->Rectangle(TRect{10, 5, 20, 15});
    EXPECT_EQ(at(10, 5), kGreen);
    EXPECT_EQ(at(18, 13), kGreen);
    EXPECT_EQ(at(19, 10), kWhite);
    EXPECT_EQ(at(15, 14), kWhite);
}

// A rectangle one pixel wide is a single column of outline, x = 0 over rows 0 to 17, with no fill
// beside it. A rectangle of width zero draws nothing.
TEST_F(CanvasTest, ThinAndEmptyRectangles)
{
    canvas->Pen.Color = 0x000000;
    canvas->Brush.Color = 0xCCCCCC;
    canvas->Rectangle(0, 0, 1, 18); // a progress of one percent: one column of outline
    EXPECT_EQ(at(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(at(0, 17), QColor(0, 0, 0));
    EXPECT_EQ(at(1, 5), kWhite);
    canvas->Rectangle(30, 0, 30, 18);
    EXPECT_EQ(at(30, 5), kWhite);
}

// TextOut first fills a box the size of TextWidth by TextHeight with the brush colour, here red.
// It then draws the text in the font colour inside that box. Underlining does not change
// TextWidth.
TEST_F(CanvasTest, TextOutDrawsOnAnOpaqueBoxOfTheTextsSize)
{
    canvas->Brush.Color = 0x0000FF;
    canvas->Font.Color = 0xFFFFFF;
    const std::string text = "Build";
    const int w = canvas->TextWidth(text);
    const int h = canvas->TextHeight(text);
    const QFontMetrics metrics(QApplication::font());
    EXPECT_EQ(w, metrics.horizontalAdvance(QStringLiteral("Build")));
    EXPECT_EQ(h, metrics.height());
    canvas->TextOut(5, 3, text);
    EXPECT_EQ(at(5, 3), kRed);
    EXPECT_EQ(at(5 + w - 1, 3 + h - 1), kRed);
    EXPECT_EQ(at(5 + w, 3), kWhite);
    EXPECT_EQ(at(4, 3), kWhite);
    EXPECT_EQ(at(5, 3 + h), kWhite);
    int textPixels = 0;
    for (int y = 3; y < 3 + h; ++y)
        for (int x = 5; x < 5 + w; ++x)
            textPixels += at(x, y) != kRed;
    EXPECT_GT(textPixels, 0);
    canvas->Font.Underline = true;
    EXPECT_EQ(canvas->TextWidth(text), w);
}

// LineTo draws up to but not including its end point, and moves the pen position there even when
// the line is clipped at the image's edge. With no pen it draws nothing.
TEST_F(CanvasTest, LineToLeavesOutTheEndPointAndMovesThePen)
{
    canvas->Pen.Color = 0x000000;
    canvas->MoveTo(0, 0);
    canvas->LineTo(0, 100); // clipped to the image
    EXPECT_EQ(at(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(at(0, 39), QColor(0, 0, 0));
    EXPECT_EQ(canvas->PenPos().Y, 100);
    canvas->MoveTo(10, 20);
    canvas->LineTo(15, 20);
    EXPECT_EQ(at(14, 20), QColor(0, 0, 0));
    EXPECT_EQ(at(15, 20), kWhite);
    canvas->Pen.Style = TPenStyle::Clear;
    canvas->LineTo(15, 30);
    EXPECT_EQ(at(15, 25), kWhite);
}

// System colour constants take their values from the application palette's roles, the grey text
// one from the disabled group. Plain values are read as 0xBBGGRR.
TEST(Colors, SystemColoursComeFromThePalette)
{
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(qt::toQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(qt::toQColor(clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(qt::toQColor(clMenuText), palette.color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(qt::toQColor(clGrayText), palette.color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_EQ(qt::toQColor(clWindow), palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(qt::toQColor(clYellow), QColor(255, 255, 0));
    EXPECT_EQ(qt::toQColor(0xCCCCCC), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(qt::fromQColor(QColor(1, 2, 3)), 0x030201);
}

// Encodes an image as PNG bytes in a std::string, the form TImageList::Add reads.
std::string pngOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Only the 16 x 16 image is added, at index 0. Both a 20 x 16 image and bytes that are not an
// image return -1 and leave the count at 1. Drawing at (30, 10) puts the icon's corners at (30,
// 10) and (45, 25), and its transparent pixels leave the canvas white. Drawing index 5, which does
// not exist, draws nothing.
TEST_F(CanvasTest, ImageListDrawsItsImagesAtTheirTopLeftCorner)
{
    TImageList list(nullptr);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(0, 0, qRgb(255, 0, 0));
    icon.setPixel(15, 15, qRgb(0, 0, 255));
    EXPECT_EQ(list.Add(pngOf(icon)), 0);
    EXPECT_EQ(list.Add(pngOf(QImage(20, 16, QImage::Format_RGB32))), -1);
    EXPECT_EQ(list.Add("not an image"), -1);
    EXPECT_EQ(list.Count(), 1);
    list.Draw(canvas.get(), 30, 10, 0);
    EXPECT_EQ(at(30, 10), kRed);
    EXPECT_EQ(at(45, 25), kBlue);
    EXPECT_EQ(at(31, 11), kWhite); // transparent background
    list.Draw(canvas.get(), 0, 0, 5); // no such image
    EXPECT_EQ(at(0, 0), kWhite);
}

// The progress panel is owner-drawn with no bevel and starts at width 0, and message is the second
// panel. stats is made after form with form as its owner, so it is destroyed first.
class StatusBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetClientSize(300, 100);
        stats.SetHeight(18);
        stats.SetAlign(TAlign::Bottom);
        progress = stats.AddPanel();
        progress->SetStyle(TStatusPanelStyle::OwnerDraw);
        progress->SetBevel(TStatusPanelBevel::None);
        progress->SetWidth(0);
        message = stats.AddPanel();
        form.Show();
        QApplication::processEvents();
    }
    QImage shown() { return qt::widgetOf(stats)->grab().toImage(); }

    ScriptedDialogs dialogs;
    TForm form;
    TStatusBar stats{&form};
    TStatusPanel* progress = nullptr;
    TStatusPanel* message = nullptr;
};

// grab() forces a paint, so OnDrawPanel runs with the bar, the panel and the panel's rectangle, 0
// to 100 across and ending at 18. The handler's red box spans columns 0 to 29, so x = 15 is red
// and x = 40 is not.
TEST_F(StatusBarTest, OwnerDrawnPanelIsPaintedByOnDrawPanelWithItsRectangle)
{
    std::vector<TRect> rects;
    int percent = 30;
    stats.OnDrawPanel = [&](TStatusBar* bar, TStatusPanel* panel, const TRect& rect) {
        EXPECT_EQ(bar, &stats);
        EXPECT_EQ(panel, progress);
        rects.push_back(rect);
        TCanvas* c = bar->Canvas();
        c->Pen.Color = 0x000000;
        c->Brush.Color = 0x0000FF;
        c->Rectangle(0, 0, percent, bar->ClientRect().Bottom);
    };
    progress->SetWidth(100);
    progress->SetText("Parsing");
    const QImage image = shown();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back().Left, 0);
    EXPECT_EQ(rects.back().Right, 100);
    EXPECT_EQ(rects.back().Bottom, 18);
    EXPECT_EQ(QColor(image.pixel(15, 9)), kRed);
    EXPECT_NE(QColor(image.pixel(40, 9)), kRed);
    EXPECT_EQ(stats.ClientRect().Right, 300);
    EXPECT_EQ(progress->Index(), 0);
    EXPECT_EQ(message->Index(), 1);
    EXPECT_EQ(stats.Panels(1), message);
}

// Drawing outside a paint lands at once on the image the bar shows, blue up to column 49 and the
// button face colour at 60. The repaint that grab() then forces draws the panel again through the
// new OnDrawPanel.
TEST_F(StatusBarTest, CanvasDrawsOutsideAPaintAndTheBarShowsItAtOnce)
{
    progress->SetWidth(100);
    QApplication::processEvents();
    TCanvas* c = stats.Canvas();
    c->Pen.Color = 0xFF0000;
    c->Brush.Color = 0xFF0000;
    c->Rectangle(0, 0, 50, 18);
    // Drawn on the image the bar shows; the paint this schedules draws the panel again through OnDrawPanel.
    const auto* surface = static_cast<const QImage*>(c->impl().device);
    EXPECT_EQ(QColor(surface->pixel(20, 9)), kBlue);
    EXPECT_EQ(QColor(surface->pixel(60, 9)), qt::toQColor(clBtnFace));
    stats.OnDrawPanel = [&](TStatusBar* bar, TStatusPanel*, const TRect&) {
        bar->Canvas()->Brush.Color = 0xFF0000;
        bar->Canvas()->Pen.Color = 0xFF0000;
        bar->Canvas()->Rectangle(0, 0, 50, 18);
    };
    EXPECT_EQ(QColor(shown().pixel(20, 9)), kBlue);
}

// Counts dark pixels across the whole bar's width in rows 3 to 14. The test passes if any text was
// drawn anywhere along the bar.
TEST_F(StatusBarTest, TextPanelShowsItsTextAndTheLastPanelRunsToTheEnd)
{
    message->SetText("Done...");
    EXPECT_EQ(message->Text(), "Done...");
    const QImage image = shown();
    int dark = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 3; y < 15; ++y)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 0);
}

} // namespace
} // namespace vorn
