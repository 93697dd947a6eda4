// The look of the menus: every item of the real menus drawn by the main window, checked by its pixels.
#include "tests/app/EditorFixture.h"

#include "platform/Graphics.h"
#include "platform/Menus.h"
#include "platform/qt/CanvasImpl.h"
#include "platform/qt/Colors.h"
#include "platform/qt/TestAccess.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace vorn::test {

namespace {

// Colours go through qt::toQColor, the same conversion the drawing uses, so pixel comparisons meet
// the exact values painted.
QColor colour(TColor c) { return qt::toQColor(c); }

// Counts the pixels exactly equal to c. The area is first clipped to the image, so a rectangle
// reaching past an edge counts only its inside pixels, and one wholly outside gives 0.
int count(const QImage& image, const QColor& c, QRect area)
{
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += QColor(image.pixel(x, y)) == c;
    return n;
}

// Pixels within distance of c: smoothed text has few pixels of its exact colour.
int near(const QImage& image, const QColor& c, QRect area, int distance = 60)
{
    // The match is on squared RGB distance, so no square root is needed. With the default 60, a
    // pixel 30 off in each channel scores 3 × 900 = 2700, which is at most 3600 and counts; 40 off
    // in each scores 4800 and does not.
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p(image.pixel(x, y));
            const int dr = p.red() - c.red(), dg = p.green() - c.green(), db = p.blue() - c.blue();
            n += dr * dr + dg * dg + db * db <= distance * distance;
        }
    return n;
}

// The smallest rectangle holding every pixel that is not the background.
QRect inked(const QImage& image, const QColor& background, QRect area)
{
    // Starts from a null QRect and unites one-pixel rectangles into it. If every pixel is
    // background the result stays empty, which callers assert against before using it as a bound.
    area &= image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// An underline is a row of the text colour nearly as long as the caption; glyph rows never come close.
bool underlined(const QImage& image, const QColor& c, QRect area, int textWidth)
{
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (count(image, c, QRect(area.left(), y, area.width(), 1)) >= textWidth * 8 / 10)
            return true;
    return false;
}

// SetUp finds one checked and one unchecked language item, and draw records the caption width of
// the last item it drew in textWidth.
class MenuDrawing : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Two language files give the language menu two items, so SetUp can find both a checked
        // and an unchecked one.
        writeFile("Lang/english.lng", "[About]\r\nLang=English\r\n");
        writeFile("Lang/german.lng", "[About]\r\nLang=Deutsch\r\n");
        // A template file gives the Templates menu an item, which the "template" case reads as
        // Items(0).
        writeFile("Templates/Small.txt", "a = 1;\r\n");
        startAndShow();
        // If several items share a state, the last one in menu order is kept.
        for (int i = 0; i < mainWindow()->LanguageChoose->Count(); ++i) {
            TMenuItem* item = mainWindow()->LanguageChoose->Items(i);
            (item->Checked() ? checkedLanguage : otherLanguage) = item;
        }
        ASSERT_NE(checkedLanguage, nullptr);
        ASSERT_NE(otherLanguage, nullptr);
    }

    // The item drawn by the main window's draw event onto an image of the given size, in the menus' font.
    QImage draw(TMenuItem* item, bool selected, QSize size = QSize(160, 22))
    {
        // Magenta marks pixels the draw event never touched; the first test expects none to
        // remain.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        auto impl = std::make_unique<CanvasImpl>();
        impl->device = &image;
        // The QMenu font makes textWidth match the caption width in the real menus.
        impl->font = QApplication::font("QMenu");
        TCanvas canvas(std::move(impl));
        // The handler is called directly, with the item as its own sender, over a rectangle
        // covering the whole image.
        item->OnDrawItem(item, &canvas, TRect{0, 0, size.width(), size.height()}, selected);
        // Measured after drawing on the same canvas and font, so it bounds the caption's ink.
        textWidth = canvas.TextWidth(item->Caption());
        return image;
    }

    TMenuItem* checkedLanguage = nullptr;
    TMenuItem* otherLanguage = nullptr;
    int textWidth = 0;
};

TEST_F(MenuDrawing, CaptionColourAndUnderlineFollowTheItemsState)
{
    const QColor face = colour(clBtnFace);
    const QColor menuText = colour(clMenuText);
    const QColor highlight = colour(clHighlight);
    const QColor grey = colour(clGrayText);
    const QColor white(255, 255, 255);
    // The unchecked language item is turned into a checked, disabled one; the fixture is rebuilt
    // for each test.
    TMenuItem* checkedDisabled = otherLanguage;
    checkedDisabled->SetChecked(true);
    checkedDisabled->SetEnabled(false);
    struct Case {
        const char* what;
        TMenuItem* item;
        bool selected;
        QColor text;
        bool underline;
    };
    const Case cases[] = {
        {"plain", mainWindow()->MOpen, false, menuText, false},
        {"highlighted", mainWindow()->MOpen, true, highlight, true},
        {"disabled", mainWindow()->MOptions, false, grey, false},
        {"disabled highlighted", mainWindow()->MOptions, true, grey, false},
        {"checked language", checkedLanguage, false, white, false},
        {"checked language highlighted", checkedLanguage, true, white, true},
        {"checked disabled", checkedDisabled, false, grey, false},
        {"checked disabled highlighted", checkedDisabled, true, grey, false},
        {"template", mainWindow()->Templates->Items(0), false, menuText, false},
        {"popup item highlighted", mainWindow()->CopyPath1, true, highlight, true},
        {"bar item", mainWindow()->MFile, false, menuText, false},
        {"bar item highlighted", mainWindow()->About1, true, highlight, true},
        {"disabled bar item highlighted", mainWindow()->Search1, true, grey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.item, nullptr);
        const QImage image = draw(c.item, c.selected);
        // The whole rectangle, its frame included, is cleared to the button face: no highlight bar.
        EXPECT_EQ(QColor(image.pixel(0, 0)), face);
        // (159, 21) is the bottom-right pixel of the default 160 × 22 image.
        EXPECT_EQ(QColor(image.pixel(159, 21)), face);
        EXPECT_EQ(count(image, QColor(Qt::magenta), image.rect()), 0);
        // Only the caption, from (2, 2): no check mark before it, no shortcut text after it.
        const QRect ink = inked(image, face, image.rect());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 2);
        EXPECT_GE(ink.top(), 2);
        // The ink ends within one caption width of its start at x = 2.
        EXPECT_LE(ink.right(), 2 + textWidth);
        // White is counted exactly; other text colours are matched within the default distance of
        // 60.
        EXPECT_GT(c.text == white ? count(image, white, ink) : near(image, c.text, ink), 0);
        // Smoothing mixes the text with the face, so only colours that no such mix comes near are ruled out.
        if (c.text != highlight) {
            EXPECT_EQ(near(image, highlight, image.rect(), 40), 0);
        }
        if (c.text != menuText) {
            EXPECT_EQ(near(image, menuText, image.rect(), 40), 0);
        }
        if (c.text == white) {
            // Grey is ruled out at the tighter distance of 20 for white captions.
            EXPECT_EQ(near(image, grey, image.rect(), 20), 0);
        }
        // The underline is looked for only inside the ink box and only in the case's text colour.
        EXPECT_EQ(underlined(image, c.text, ink, textWidth), c.underline);
    }
}

TEST_F(MenuDrawing, SeparatorIsAOnePixelLineAcrossTheMiddleTwoPixelsInFromEachSide)
{
    const QColor face = colour(clBtnFace);
    for (TMenuItem* separator : {mainWindow()->N1, mainWindow()->N2, mainWindow()->N3, mainWindow()->N7, mainWindow()->N5}) {
        SCOPED_TRACE(separator->Name());
        const QImage image = draw(separator, false, QSize(100, 9));
        // Half of the height 9, truncated: 9 / 2 = 4.
        const int middle = 4;
        // 96 = 100 − 2 − 2: the line leaves two pixels free on each side.
        EXPECT_EQ(count(image, colour(clMenuText), QRect(2, middle, 96, 1)), 96);
        // Every pixel off the line is face: 900 − 96 = 804.
        EXPECT_EQ(count(image, face, image.rect()), 100 * 9 - 96);
    }
    // Odd heights truncate the middle; the line takes the highlight colour while highlighted.
    const QImage image = draw(mainWindow()->N1, true, QSize(50, 10));
    // Height 10 puts the middle at row 5, and 50 − 4 = 46 pixels are lit.
    EXPECT_EQ(count(image, colour(clHighlight), QRect(2, 5, 46, 1)), 46);
    EXPECT_EQ(count(image, colour(clBtnFace), image.rect()), 50 * 10 - 46);
}

TEST_F(MenuDrawing, RealMenusAreDrawnByTheDrawEventAlone)
{
    const QColor face = colour(clBtnFace);
    QMenu* file = qt::menuOf(*mainWindow()->MFile);
    ASSERT_NE(file, nullptr);
    // The real QMenu is shown, and making Open its active action draws that row highlighted.
    file->popup(QPoint(0, 0));
    file->setActiveAction(qt::actionOf(*mainWindow()->MOpen));
    QImage image = file->grab().toImage();
    const QRect open = file->actionGeometry(qt::actionOf(*mainWindow()->MOpen));
    // Underlined in the highlight colour, and no "Ctrl+O" at the right end.
    EXPECT_GT(count(image, colour(clHighlight), open), 10);
    // The right half of Open's row is plain face. For a width of 200 the rectangle starts at x =
    // 100 and must hold (200 − 100) × height face pixels, leaving no room for shortcut text.
    EXPECT_EQ(count(image, face, open.adjusted(open.width() / 2, 0, 0, 0)), (open.width() - open.width() / 2) * open.height());
    // The two leftmost columns of the row are face, so nothing is drawn before the caption.
    EXPECT_EQ(count(image, face, QRect(open.left(), open.top(), 2, open.height())), 2 * open.height());
    const QRect options = file->actionGeometry(qt::actionOf(*mainWindow()->MOptions));
    EXPECT_GT(near(image, colour(clGrayText), options, 10), 0);
    EXPECT_EQ(near(image, colour(clMenuText), options, 40), 0);
    const QRect n1 = file->actionGeometry(qt::actionOf(*mainWindow()->N1));
    // The row's middle, as draw uses for the separator: top 40 and height 9 give (40 + 49) / 2 =
    // 44.
    const int middle = (n1.top() + n1.top() + n1.height()) / 2;
    EXPECT_EQ(count(image, colour(clMenuText), QRect(n1.left() + 2, middle, n1.width() - 4, 1)), n1.width() - 4);
    file->close();

    QMenu* languages = qt::menuOf(*mainWindow()->LanguageChoose);
    ASSERT_NE(languages, nullptr);
    languages->popup(QPoint(0, 0));
    image = languages->grab().toImage();
    const QRect checked = languages->actionGeometry(qt::actionOf(*checkedLanguage));
    // The checked language's caption shows white pixels in the real menu too.
    EXPECT_GT(count(image, QColor(255, 255, 255), checked), 0);
    EXPECT_EQ(near(image, colour(clMenuText), checked, 40), 0);
    EXPECT_EQ(count(image, face, QRect(checked.left(), checked.top(), 2, checked.height())), 2 * checked.height());
    const QRect other = languages->actionGeometry(qt::actionOf(*otherLanguage));
    EXPECT_GT(near(image, colour(clMenuText), other), 0);
    languages->close();

    QMenuBar* bar = qt::menuBarOf(*mainWindow()->Menu);
    image = bar->grab().toImage();
    for (TMenuItem* item : {mainWindow()->MFile, mainWindow()->LanguageChoose, mainWindow()->Templates, mainWindow()->Tools, mainWindow()->About1}) {
        SCOPED_TRACE(item->Name());
        const QRect r = bar->actionGeometry(qt::actionOf(*item));
        EXPECT_GT(near(image, colour(clMenuText), r), 0);
        // The top-left pixel of each bar item is face, so the item has no frame or highlight
        // corner.
        EXPECT_EQ(QColor(image.pixel(r.topLeft())), face);
    }
    // Around the items the bar is bare button face, no frame line between them.
    QRegion items;
    for (QAction* action : bar->actions())
        items += bar->actionGeometry(action);
    int around = 0, aroundFace = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!items.contains(QPoint(x, y))) {
                ++around;
                aroundFace += QColor(image.pixel(x, y)) == face;
            }
    // Proves the check covered at least one pixel, so the equality below is not vacuous.
    EXPECT_GT(around, 0);
    EXPECT_EQ(aroundFace, around);
    const QRect search = bar->actionGeometry(qt::actionOf(*mainWindow()->Search1));
    // Search1 on the bar is drawn grey, as disabled bar items are in draw.
    EXPECT_GT(near(image, colour(clGrayText), search, 10), 0);
    EXPECT_EQ(near(image, colour(clMenuText), search, 40), 0);
}

TEST_F(MenuDrawing, KeyboardShortcutsAndDisabledItemsKeepWorking)
{
    QWidget* window = qt::widgetOf(*mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // cancelFile is called before each action expected to open a file dialog.
    dialogs.cancelFile();
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    // The expected record is "open|" followed by the Open item's caption.
    const std::string open = "open|" + mainWindow()->MOpen->Caption();
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{open}));
    // Save of an untitled document asks for a name.
    dialogs.cancelFile();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(fileDialogs().size(), 2u);
    // rfind with position 0 only matches at the start, so this is a prefix test for "save|".
    EXPECT_EQ(fileDialogs()[1].rfind("save|", 0), 0u);

    // Down from New reaches Open; Return runs it as a click would.
    QMenu* file = qt::menuOf(*mainWindow()->MFile);
    file->popup(QPoint(0, 0));
    file->setActiveAction(qt::actionOf(*mainWindow()->New1));
    QTest::keyClick(file, Qt::Key_Down);
    EXPECT_EQ(file->activeAction(), qt::actionOf(*mainWindow()->MOpen));
    dialogs.cancelFile();
    QTest::keyClick(file, Qt::Key_Return);
    ASSERT_EQ(fileDialogs().size(), 3u);
    EXPECT_EQ(fileDialogs()[2], open);

    // A disabled item can be highlighted but not run.
    bool ran = false;
    // The click handler is replaced so the test can see whether the disabled item ran.
    mainWindow()->MOptions->OnClick = [&](TObject*) { ran = true; };
    file->popup(QPoint(0, 0));
    file->setActiveAction(qt::actionOf(*mainWindow()->MOptions));
    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_FALSE(ran);
    file->close();
}

} // namespace

} // namespace vorn::test
