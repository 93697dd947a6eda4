// Edits, memos, speed buttons, images and the splitter, driven through real key and mouse events.
#define QTEST_QPA_MOUSE_HANDLING
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StdCtrls.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

namespace vorn {
namespace {

// Each test gets a 400 by 300 form, shown in SetUp, and controls built with &form live on it. The
// scripted dialog service is declared before the form, so it is installed before the form is built
// and removed only after the form is destroyed.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetClientSize(400, 300);
        form.Show();
    }
    ScriptedDialogs dialogs;
    TForm form;
};

// The identifier filter of the name fields: the text so far plus the typed key must be one identifier.
void identifierFilter(TEdit& edit, char& key)
{
    // Backspace returns before the check, so deleting always passes even if the remaining text
    // would not be an identifier. Other control characters get no such exemption, so Enter (13)
    // and Ctrl+V (22) fail the letter test and are swallowed.
    if (key == '\b')
        return;
    // The candidate always has at least one character, the key itself, so text[0] is in range even
    // when the edit is empty; with "ab" and '1' it is "ab1".
    const std::string text = edit.Text() + key;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    // '$' is allowed only as the first character, so it passes in an empty edit but "ab1" plus '$'
    // fails. Later characters may be letters, underscores or digits, and a digit first, as in "1",
    // fails.
    bool ok = letter(text[0]) || text[0] == '$';
    for (std::size_t i = 1; i < text.size(); ++i)
        ok = ok && (letter(text[i]) || (text[i] >= '0' && text[i] <= '9'));
    // Zeroing the key is how an OnKeyPress handler refuses a character; the edit then leaves its
    // text as it was.
    if (!ok)
        key = 0;
}

TEST_F(ControlsTest, EditKeyPressSeesEveryTypedCharacterAndCanSwallowIt)
{
    TEdit edit(&form);
    edit.SetBounds(8, 24, 273, 19);
    std::vector<int> keys;
    // The handler sees each key before the filter can zero it, so rejected keys are recorded too.
    // The cast to unsigned char keeps bytes above 127 positive, as with 0xC3 below.
    edit.OnKeyPress = [&](TObject* sender, char& key) {
        EXPECT_EQ(sender, &edit);
        keys.push_back(static_cast<unsigned char>(key));
        identifierFilter(*static_cast<TEdit*>(sender), key);
    };
    QWidget* w = qt::widgetOf(edit);
    struct Case {
        const char* name;
        std::function<void()> type;
        const char* text;
    };
    // The cases run in order on one edit, and each expected text is what the earlier cases left:
    // the "ab1" from the third case survives the rejected '$' and Enter.
    const Case cases[] = {
        {"digit first", [&] { QTest::keyClicks(w, "1"); }, ""},
        {"blank first", [&] { QTest::keyClicks(w, " "); }, ""},
        {"letters and digits", [&] { QTest::keyClicks(w, "ab1"); }, "ab1"},
        {"dollar only first", [&] { QTest::keyClicks(w, "$"); }, "ab1"},
        {"enter", [&] { QTest::keyClick(w, Qt::Key_Return); }, "ab1"},
        {"backspace passes", [&] { QTest::keyClick(w, Qt::Key_Backspace); }, "ab"},
        {"paste is a control character", [&] {
             // The clipboard holds "zz", yet Ctrl+V reaches OnKeyPress as the control character
             // 22. The filter rejects it, so nothing is pasted and the text stays "ab".
             QApplication::clipboard()->setText(QStringLiteral("zz"));
             QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
         }, "ab"},
        {"non-ASCII letter", [&] {
             // A key event carrying é reaches the handler as the single byte 0xC3, the first byte
             // of é in UTF-8, which is no ASCII letter and so is swallowed.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
             QApplication::sendEvent(w, &press);
         }, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.type();
        EXPECT_EQ(edit.Text(), c.text);
    }
    // Every key that types something reaches the handler, accepted or not: Enter as 13, Backspace
    // as 8, Ctrl+V as 22.
    EXPECT_EQ(keys, (std::vector<int>{'1', ' ', 'a', 'b', '1', '$', 13, 8, 22, 0xC3}));
    // Keys that type nothing reach the edit unfiltered.
    keys.clear();
    // Left moves the cursor from the end of "ab" to before 'b', and Delete removes that 'b',
    // leaving "a" without any OnKeyPress call.
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Delete);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(edit.Text(), "a");
    // The window system sends Delete with the character 127, and may give arrows a text: still no key press.
    edit.SetText("abc");
    // Home puts the cursor before 'a', Right moves it past 'a' and Delete removes 'b', so "abc"
    // becomes "ac". The texts attached to Right and Delete must not be taken for typed characters.
    for (const auto& [key, text] : {std::pair{Qt::Key_Home, QString()}, std::pair{Qt::Key_Right, QString(QChar(0xF703))},
                                    std::pair{Qt::Key_Delete, QString(QChar(0x7F))}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(edit.Text(), "ac");
}

// The string holds each byte from 1 to 255 except LF and CR, once and in ascending order. Text
// must give back exactly those bytes, so bytes above 127 are kept as they are.
TEST_F(ControlsTest, EditTextKeepsEveryByte)
{
    TEdit edit(&form);
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r')
            bytes += static_cast<char>(b);
    edit.SetText(bytes);
    EXPECT_EQ(edit.Text(), bytes);
}

TEST_F(ControlsTest, MemoLinesTextAndTabs)
{
    TMemo memo(&form);
    memo.SetBounds(0, 0, 469, 391);
    // With tabs wanted, Tab inserts a tab character in the memo instead of moving focus, which the
    // keystrokes further down check.
    memo.SetWantTabs(true);
    EXPECT_TRUE(memo.Lines().empty());
    memo.AddLine("x = 1;");
    memo.AddLine("a[] = { 1, 2 };");
    memo.AddLine("s = \"caf\xE9\";");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"x = 1;", "a[] = { 1, 2 };", "s = \"caf\xE9\";"}));
    // Text joins the lines with CR LF and adds nothing after the last line.
    EXPECT_EQ(memo.Text(), "x = 1;\r\na[] = { 1, 2 };\r\ns = \"caf\xE9\";");
    // SetText splits at both CR LF and a lone LF, and the newline that ends the text leaves an
    // empty third line.
    memo.SetText("y = 3;\r\nz = 4;\n");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"y = 3;", "z = 4;", ""}));
    memo.Clear();
    EXPECT_EQ(memo.Text(), "");
    QWidget* w = qt::widgetOf(memo);
    w->setFocus();
    // The memo was just cleared, so Tab then 'v' must give exactly a tab followed by v.
    QTest::keyClick(w, Qt::Key_Tab);
    QTest::keyClicks(w, "v");
    EXPECT_EQ(memo.Text(), "\tv");
    // Turning wanted tabs off maps to tabChangesFocus on the underlying QPlainTextEdit.
    memo.SetWantTabs(false);
    EXPECT_TRUE(static_cast<QPlainTextEdit*>(w)->tabChangesFocus());
}

TEST_F(ControlsTest, AnUntouchedMemoGivesBackTheBytesItWasGiven)
{
    TMemo memo(&form);
    // Mixed and lone line ends, bytes that are not valid UTF-8, blank lines and the empty string
    // all come back unchanged as long as nothing edits the memo.
    const std::string cases[] = {"a\nb", "a\rb\r\nc\n", "\xff\xfe\n\xc3\xa9", "\n\n", "\r", ""};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        memo.SetText(bytes);
        EXPECT_EQ(memo.Text(), bytes);
    }
    // Once changed, the lines are joined by CR LF again.
    memo.SetText("a\nb");
    QWidget* w = qt::widgetOf(memo);
    w->setFocus();
    // Ctrl+End puts the cursor after 'b', so the typed 'c' gives the lines "a" and "bc", rejoined
    // as "a\r\nbc" instead of with the LF given.
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w, "c");
    EXPECT_EQ(memo.Text(), "a\r\nbc");
    memo.SetText("x\ny");
    // AddLine counts as a change too: the LF of "x\ny" is replaced by CR LF when the three lines
    // are joined.
    memo.AddLine("z");
    EXPECT_EQ(memo.Text(), "x\r\ny\r\nz");
    memo.SetText("x\ny");
    // After Clear the earlier bytes are gone and Text is empty.
    memo.Clear();
    EXPECT_EQ(memo.Text(), "");
}

TEST_F(ControlsTest, SpeedButtonClicksWithoutTakingFocus)
{
    TSpeedButton ok(&form);
    ok.SetBounds(240, 128, 41, 17);
    ok.SetCaption("OK");
    ok.SetFlat(true);
    int clicks = 0;
    ok.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &ok);
        ++clicks;
    };
    // A click sent straight to the button's widget fires OnClick once with the button as sender.
    // The NoFocus policy means clicking it takes focus from no other control.
    QTest::mouseClick(qt::widgetOf(ok), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(qt::widgetOf(ok)->focusPolicy(), Qt::NoFocus);
}

// Encodes the image as PNG into memory and returns the bytes as a string, the form LoadFromData
// takes.
std::string pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(ControlsTest, ImageSizesItselfClicksAndLeavesItsBackgroundColourOut)
{
    // A 42 by 38 blue picture with a red square covering x and y from 10 to 29, so (15,15) lies in
    // the red and (2,2) in the blue.
    QImage picture(42, 38, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    QPainter(&picture).fillRect(10, 10, 20, 20, QColor(255, 0, 0));
    TImage image(&form);
    // AutoSize makes the control take the picture's 42 by 38 once it loads.
    image.SetAutoSize(true);
    image.SetTransparent(true);
    // Bytes that form no image make LoadFromData return false.
    EXPECT_FALSE(image.LoadFromData("no image"));
    ASSERT_TRUE(image.LoadFromData(pngOf(picture)));
    EXPECT_EQ(image.Width(), 42);
    EXPECT_EQ(image.Height(), 38);
    int clicks = 0;
    image.OnClick = [&](TObject*) { ++clicks; };
    // The click lands at (15,15), inside the red square.
    QTest::mouseClick(qt::widgetOf(image), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicks, 1);

    // With Transparent on, the blue around the square is not painted, so the grab shows the form's
    // yellow at (2,2) while the red at (15,15) stays.
    form.SetColor(clYellow);
    const QImage shown = qt::widgetOf(image)->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(15, 15)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(255, 255, 0)); // the form shows through
}

TEST_F(ControlsTest, SplitterResizesItsNeighbourOnReleaseAndFiresOnMoved)
{
    TMemo tree(&form);
    tree.SetWidth(249);
    tree.SetAlign(TAlign::Left);
    TSplitter splitter(&form);
    splitter.SetWidth(3);
    splitter.SetAlign(TAlign::Left);
    TMemo grid(&form);
    grid.SetAlign(TAlign::Client);
    std::vector<int> moved; // the tree's width when OnMoved fires
    splitter.OnMoved = [&](TObject*) { moved.push_back(tree.Width()); };
    QWidget* w = qt::widgetOf(splitter);
    // The tree takes x 0 to 248, the 3 pixel splitter 249 to 251, and the grid the rest of the 400
    // pixel form. Pressing at x 1 in the splitter and releasing at x -49 moves it 50 pixels left,
    // so the tree becomes 249 - 50 = 199 wide, the splitter starts at 199 and the grid at 202.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseMove(w, QPoint(-30, 50));
    QTest::mouseMove(w, QPoint(-49, 50));
    EXPECT_EQ(tree.Width(), 249); // only a line shows while dragging
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-49, 50));
    // OnMoved fires once, on release, after the tree is resized, so it sees 199.
    EXPECT_EQ(moved, std::vector<int>{199});
    EXPECT_EQ(splitter.Left(), 199);
    EXPECT_EQ(grid.Left(), 202);
    EXPECT_EQ(grid.Width(), 400 - 202);

    // Neither side goes below the minimum.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, 50));
    // A release this far left would make the tree's width negative; it stops at 30.
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-500, 50));
    EXPECT_EQ(tree.Width(), 30);
    // The splitter now starts at 30, so releasing at x 360 asks for a tree of 30 + 359 = 389. The
    // grid must keep 30 pixels, so the tree gets 400 - 3 - 30 = 367.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(360, 50));
    EXPECT_EQ(tree.Width(), 400 - 3 - 30);
    // OnMoved fires on each release and reports the clamped widths.
    EXPECT_EQ(moved, (std::vector<int>{199, 30, 367}));
}

TEST_F(ControlsTest, ADisabledCheckBoxCaptionStaysReadableOnSilver)
{
    form.SetColor(clSilver);
    TCheckBox box(&form);
    box.SetBounds(10, 10, 200, 17);
    box.SetCaption("Declaration only");
    box.SetEnabled(false);
    // Pending events are processed so the disabled look is painted before the grab.
    QApplication::processEvents();
    const QImage image = qt::widgetOf(form)->grab().toImage();
    // Caption pixels clearly darker than the face: the text can be read.
    int dark = 0;
    // The scan covers the box's rows, 10 to 26, and x from 30 to 199, right of where the box
    // starts at x 10. A pixel counts as dark when its grey level is below 150.
    for (int x = 30; x < 200; ++x)
        for (int y = 10; y < 27; ++y)
            dark += qGray(image.pixel(x, y)) < 150;
    EXPECT_GT(dark, 30);
}

TEST_F(ControlsTest, FontsMapToFacesThatExistAndStayReadable)
{
    struct Case {
        const char* face;
        int pixels;
        TFontPitch pitch;
        int shown; // pixel size
    };
    // The face is the same in each case: -7 and -8 are raised to 11 pixels, while -11 and -14 keep
    // their magnitude.
    const Case cases[] = {
        {"MS Sans Serif", -7, TFontPitch::Fixed, 11},
        {"MS Sans Serif", -8, TFontPitch::Fixed, 11},
        {"MS Sans Serif", -14, TFontPitch::Fixed, 14},
        {"MS Sans Serif", -11, TFontPitch::Default, 11},
    };
    const QStringList families = QFontDatabase::families();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        TMemo memo(&form);
        memo.SetFont(c.face, c.pixels, c.pitch);
        const QFont font = qt::widgetOf(memo)->font();
        const QFontInfo info(font);
        EXPECT_EQ(info.pixelSize(), c.shown);
        // The family Qt actually resolves must be one the font database lists, whatever face was
        // asked for.
        EXPECT_TRUE(families.contains(info.family())) << info.family().toStdString();
        const QFontMetrics metrics(font);
        // A fixed pitch font gives 'i' and 'M' the same advance, which a proportional one does
        // not.
        if (c.pitch == TFontPitch::Fixed)
            EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('M')))
                << info.family().toStdString();
    }
}

} // namespace
} // namespace vorn
