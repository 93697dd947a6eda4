// The about window (a free-standing picture shown by About, hidden by a click on it) and the search window.
#include "tests/app/EditorFixture.h"

#include "app/About.h"
#include "app/AboutPicture.h"
#include "app/SearchWnd.h"
#include "platform/Menus.h"
#include "platform/qt/TestAccess.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace vorn::test {

namespace {

using AboutWindow = EditorTest;
using SearchWindow = EditorTest;

QWidget* aboutWidget() { return qt::widgetOf(*AboutBox); }

// The about window starts hidden, opens centred, frameless and on top without being modal, and
// hides on a click on its picture.
TEST_F(AboutWindow, HiddenAtStartShownCentredAndHiddenByAClickOnThePicture)
{
    startAndShow();
    EXPECT_FALSE(AboutBox->Visible());

    mainWindow()->About1->Click();
    ASSERT_TRUE(AboutBox->Visible());
    QWidget* w = aboutWidget();
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The same size the next test requires of the picture itself.
    EXPECT_EQ(w->size(), QSize(421, 381));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within one pixel, allowing for rounding when the centre is computed.
    EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 1);
    const QPoint placed = w->pos();
    // Modeless: the main window stays usable behind it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(mainWindow()->Visible());

    // A second About while it is open leaves it where it is.
    mainWindow()->About1->Click(); // again: brought forward where it is
    EXPECT_TRUE(AboutBox->Visible());
    EXPECT_EQ(w->pos(), placed);

    // (210, 190) lies near the middle of the 421×381 picture.
    QTest::mouseClick(qt::widgetOf(*AboutBox->ProgramIcon), Qt::LeftButton, {}, QPoint(210, 190));
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_TRUE(mainWindow()->Visible());

    // Shown again at the same position, not centred again.
    mainWindow()->About1->Click();
    EXPECT_TRUE(AboutBox->Visible());
    EXPECT_EQ(w->pos(), placed);
}

TEST_F(AboutWindow, ItsShapeLeavesOutExactlyThePicturesTransparentColour)
{
    startAndShow();
    AboutBox->Show();
    QImage picture;
    const std::string_view bytes = AboutPictureData();
    ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
    ASSERT_EQ(picture.size(), QSize(421, 381));
    // The bottom-left pixel's colour is taken as the transparent key.
    const QRgb key = picture.pixel(0, picture.height() - 1);

    // The mask is painted white on black, so each pixel of the image tells whether that pixel lies
    // inside the window's shape.
    QImage inside(picture.size(), QImage::Format_RGB32);
    inside.fill(Qt::black);
    {
        QPainter p(&inside);
        p.setClipRegion(aboutWidget()->mask());
        p.fillRect(inside.rect(), Qt::white);
    }
    int wrong = 0;
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool transparent = picture.pixel(x, y) == key;
            outside += transparent;
            // A pixel is wrong when its transparency matches being inside: a transparent pixel
            // inside the shape, or an opaque one outside it.
            wrong += transparent == (inside.pixel(x, y) == qRgb(255, 255, 255));
        }
    EXPECT_EQ(wrong, 0);
    // Makes sure the shape actually cuts something away.
    EXPECT_GT(outside, 0);
}

TEST_F(SearchWindow, StaysHiddenKeepsItsLayoutAndItsOkButtonIsNeverTranslated)
{
    // english.lng gives ButtonOk a caption that must be ignored.
    writeFile("Lang/english.lng", "[Search]\r\nButtonOk=Nein\r\nSearch=Suchen\r\n");
    writeFile("Lang/german.lng", "[Search]\r\nSearch=Finden\r\nNext=Weiter\r\n");
    startAndShow();
    EXPECT_FALSE(SearchForm->Visible());
    // The captions at start come from english.lng.
    EXPECT_EQ(SearchForm->SpeedButton1->Caption(), "Suchen");
    EXPECT_EQ(SearchForm->ButtonOk->Caption(), "OK");
    EXPECT_FALSE(mainWindow()->Search1->Enabled());

    TMenuItem* german = nullptr;
    for (int i = 0; i < mainWindow()->LanguageChoose->Count(); ++i)
        if (mainWindow()->LanguageChoose->Items(i)->Name() == "Langu_german")
            german = mainWindow()->LanguageChoose->Items(i);
    ASSERT_NE(german, nullptr);
    // Switches language through the menu item named Langu_german.
    german->Click();
    EXPECT_EQ(SearchForm->SpeedButton1->Caption(), "Finden");
    // Next comes only from german.lng; its Search text replaces the English one.
    EXPECT_EQ(SearchForm->SpeedButton2->Caption(), "Weiter");
    EXPECT_EQ(SearchForm->ButtonOk->Caption(), "OK");
    // Switching language does not add a ButtonOk key to german.lng.
    EXPECT_EQ(readFile("Lang/german.lng").find("ButtonOk"), std::string::npos);
    EXPECT_FALSE(SearchForm->Visible());
    EXPECT_FALSE(mainWindow()->Search1->Enabled());

    struct Case {
        const char* name;
        const TControl* control;
        int left, top, width, height;
    };
    // The positions and sizes are unchanged by the language switch, even though the captions
    // changed.
    const Case cases[] = {
        {"GroupBox1", SearchForm->GroupBox1.get(), 0, 0, 389, 129},
        {"EditSearch", SearchForm->EditSearch.get(), 16, 32, 281, 19},
        {"CheckBox1", SearchForm->CheckBox1.get(), 16, 64, 281, 17},
        {"CheckBox2", SearchForm->CheckBox2.get(), 16, 88, 281, 17},
        {"SpeedButton1", SearchForm->SpeedButton1.get(), 328, 32, 46, 27},
        {"SpeedButton2", SearchForm->SpeedButton2.get(), 328, 64, 46, 27},
        {"ButtonOk", SearchForm->ButtonOk.get(), 341, 136, 41, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.control->Left(), c.left);
        EXPECT_EQ(c.control->Top(), c.top);
        EXPECT_EQ(c.control->Width(), c.width);
        EXPECT_EQ(c.control->Height(), c.height);
    }
    // The client area is 389 wide like GroupBox1, and 160 high, below ButtonOk's bottom at 136 +
    // 17 = 153.
    EXPECT_EQ(SearchForm->ClientWidth(), 389);
    EXPECT_EQ(SearchForm->ClientHeight(), 160);
}

} // namespace

} // namespace vorn::test
