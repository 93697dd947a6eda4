// Menus: component names, captions and separators, shortcuts, clicks, and owner drawing of every item.
#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/ScriptedDialogs.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>
#include <string>

namespace vorn {
namespace {

// Fixture: ScriptedDialogs keeps any dialog from waiting, and TearDown destroys the forms created
// through Application. add names and captions a new item owned by the form, hands ownership to the
// parent, and returns the raw pointer.
class MenuTest : public testing::Test {
protected:
    void TearDown() override { Application->DestroyForms(); }
    TMenuItem* add(TMenuItem* parent, const std::string& name, const std::string& caption)
    {
        auto item = std::make_unique<TMenuItem>(form);
        item->SetName(name);
        item->SetCaption(caption);
        return parent->Add(std::move(item));
    }
    ScriptedDialogs dialogs;
    TForm* form = nullptr;
};

TEST_F(MenuTest, ComponentNamesAreIdentifiersUniqueWithoutRegardToCase)
{
    Application->CreateForm(form);
    TMainMenu menu(form);
    menu.SetName("Menu");
    TMenuItem* file = add(menu.Items(), "MFile", "File");
    EXPECT_EQ(file->Name(), "MFile");
    struct Case {
        const char* name;
        const char* message; // "" when accepted
    };
    // The accepted names use only ASCII letters, digits and '_'. Each refused one adds a space,
    // '-', '.', a non-ASCII byte or a leading digit. Duplicates are found among all of the form's
    // components, the menu itself included, and compared without regard to case.
    const Case cases[] = {
        {"Langu_english", ""},
        {"Templa_Cfg_2", ""},
        {"Langu_my lang", "'Langu_my lang' is not a valid component name"},
        {"Langu_de-at", "'Langu_de-at' is not a valid component name"},
        {"Langu_v1.2", "'Langu_v1.2' is not a valid component name"},
        {"Templa_\xC3\xA4", "'Templa_\xC3\xA4' is not a valid component name"},
        {"1st", "'1st' is not a valid component name"},
        {"mfile", "A component named mfile already exists"},
        {"LANGU_ENGLISH", "A component named LANGU_ENGLISH already exists"},
        {"menu", "A component named menu already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = std::make_unique<TMenuItem>(form);
        // An empty message means the name is accepted, and the item is kept by adding it under
        // File. This is why LANGU_ENGLISH later collides with it.
        if (*c.message == '\0') {
            item->SetName(c.name);
            file->Add(std::move(item));
            continue;
        }
        try {
            // A refused item is never added and is freed when its unique_ptr goes out of scope at
            // the end of the iteration.
            item->SetName(c.name);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Only the two accepted items were added: Langu_english at 0 and Templa_Cfg_2 at 1, both
    // parented to File.
    EXPECT_EQ(file->Count(), 2);
    EXPECT_EQ(file->Items(1)->Name(), "Templa_Cfg_2");
    EXPECT_EQ(file->Items(1)->Parent(), file);
}

TEST_F(MenuTest, CaptionsStayAsGivenAndADashMakesASeparator)
{
    Application->CreateForm(form);
    TMainMenu menu(form);
    TMenuItem* file = add(menu.Items(), "MFile", "File");
    TMenuItem* item = add(file, "MOpen", "Save & Load");
    EXPECT_EQ(item->Caption(), "Save & Load");
    // The ampersand is doubled in the Qt action so it shows literally instead of marking an access
    // key, while Caption() returns the text as set.
    EXPECT_EQ(qt::actionOf(*item)->text(), QStringLiteral("Save && Load")); // no access key
    EXPECT_FALSE(qt::actionOf(*item)->isSeparator());
    item->SetCaption("-");
    // Caption "-" turns the action into a separator, and any other caption turns it back.
    EXPECT_TRUE(qt::actionOf(*item)->isSeparator());
    item->SetCaption("Open");
    EXPECT_FALSE(qt::actionOf(*item)->isSeparator());
    item->SetEnabled(false);
    EXPECT_FALSE(item->Enabled());
    item->SetChecked(true);
    EXPECT_TRUE(item->Checked());
    EXPECT_FALSE(qt::actionOf(*item)->isChecked()); // the menu draws and toggles nothing itself
}

TEST_F(MenuTest, ClicksAndShortcutsFireOnClickWithTheItem)
{
    Application->CreateForm(form);
    form->SetClientSize(300, 200);
    TMainMenu menu(form);
    TMenuItem* file = add(menu.Items(), "MFile", "File");
    TMenuItem* open = add(file, "MOpen", "Open");
    open->SetShortCut("Ctrl+O");
    TMenuItem* about = add(menu.Items(), "About1", "About");
    std::vector<TObject*> clicked;
    open->OnClick = [&](TObject* sender) { clicked.push_back(sender); };
    about->OnClick = [&](TObject* sender) { clicked.push_back(sender); };
    form->Show();
    // A shortcut reaches only an active window, so the key click must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(qt::widgetOf(*form)));
    QTest::keyClick(qt::widgetOf(*form), Qt::Key_O, Qt::ControlModifier);
    open->Click();
    qt::actionOf(*about)->trigger();
    open->SetEnabled(false);
    QTest::keyClick(qt::widgetOf(*form), Qt::Key_O, Qt::ControlModifier);
    // Shortcut, Click() and triggering the Qt action each fire OnClick once with the item as
    // sender. After SetEnabled(false) the shortcut adds nothing, so the list ends at about.
    EXPECT_EQ(clicked, (std::vector<TObject*>{open, open, about}));
}

TEST_F(MenuTest, EveryItemIsDrawnByItsDrawEventOnACanvas)
{
    Application->CreateForm(form);
    form->SetClientSize(300, 200);
    TMainMenu menu(form);
    TMenuItem* file = add(menu.Items(), "MFile", "File");
    TMenuItem* open = add(file, "MOpen", "Open");
    TMenuItem* separator = add(file, "N1", "-");
    TMenuItem* close = add(file, "MClose", "Close");
    TMenuItem* about = add(menu.Items(), "About1", "About");
    std::map<TObject*, TRect> drawn;
    std::map<TObject*, bool> selected;
    // Records each item's rect and selected flag, then fills the rect with a colour chosen per
    // item, so the grabbed images show whether the handler did the painting.
    const auto draw = [&](TObject* sender, TCanvas* canvas, TRect rect, bool isSelected) {
        drawn[sender] = rect;
        selected[sender] = isSelected;
        // Colours are 0xBBGGRR: 0x0000FF reads back as QColor(255, 0, 0) and 0x00FF00 as green.
        canvas->Brush.Color = sender == open ? 0x0000FF : 0x00FF00;
        canvas->Pen.Color = canvas->Brush.Color;
        canvas->Rectangle(rect);
    };
    for (TMenuItem* item : {file, open, separator, close, about})
        item->OnDrawItem = draw;
    form->Show();

    QMenuBar* bar = qt::menuBarOf(menu);
    // Grabbing renders the bar, which calls the draw handlers of the top-level items File and
    // About.
    const QImage barImage = bar->grab().toImage();
    ASSERT_TRUE(drawn.count(file));
    ASSERT_TRUE(drawn.count(about));
    const QRect fileRect = bar->actionGeometry(qt::actionOf(*file));
    EXPECT_EQ(drawn[file].Left, fileRect.left());
    // Right is left plus width, one past the last pixel, not QRect::right().
    EXPECT_EQ(drawn[file].Right, fileRect.left() + fileRect.width());
    EXPECT_EQ(QColor(barImage.pixel(fileRect.center())), QColor(0, 255, 0));

    QMenu* popup = qt::menuOf(*file);
    ASSERT_NE(popup, nullptr);
    // The popup is opened and Open made active before the grab, so Open draws as selected and
    // Close does not.
    popup->popup(QPoint(0, 0));
    popup->setActiveAction(qt::actionOf(*open));
    const QImage popupImage = popup->grab().toImage();
    for (TMenuItem* item : {open, separator, close})
        EXPECT_TRUE(drawn.count(item)) << item->Name();
    EXPECT_TRUE(selected[open]);
    EXPECT_FALSE(selected[close]);
    const QRect openRect = popup->actionGeometry(qt::actionOf(*open));
    EXPECT_EQ(QColor(popupImage.pixel(openRect.center())), QColor(255, 0, 0));
    EXPECT_EQ(QColor(popupImage.pixel(popup->actionGeometry(qt::actionOf(*close)).center())), QColor(0, 255, 0));
    popup->close();
}

TEST_F(MenuTest, APopupShowsAClosingSeparatorLikeTheOthers)
{
    Application->CreateForm(form);
    // The popup ends with a separator. This trailing separator must be laid out and drawn like the
    // one in the middle.
    TPopupMenu popup(form);
    add(popup.Items(), "Copy1", "Copy");
    TMenuItem* middle = add(popup.Items(), "N4", "-");
    add(popup.Items(), "Delete1", "Delete");
    TMenuItem* last = add(popup.Items(), "N7", "-");
    std::map<TObject*, TRect> drawn;
    for (TMenuItem* item : {middle, last})
        item->OnDrawItem = [&](TObject* sender, TCanvas* canvas, TRect rect, bool) {
            drawn[sender] = rect;
            canvas->Brush.Color = 0x0000FF;
            canvas->Rectangle(rect);
        };
    popup.Popup(100, 100);
    QMenu* menu = qt::menuOf(*popup.Items());
    const QImage image = menu->grab().toImage();
    const QRect middleRect = menu->actionGeometry(qt::actionOf(*middle));
    const QRect lastRect = menu->actionGeometry(qt::actionOf(*last));
    ASSERT_FALSE(lastRect.isEmpty());
    // Equal sizes show the trailing separator got a normal separator's geometry rather than being
    // collapsed.
    EXPECT_EQ(lastRect.size(), middleRect.size());
    ASSERT_TRUE(drawn.count(last));
    EXPECT_EQ(drawn[last].Bottom - drawn[last].Top, drawn[middle].Bottom - drawn[middle].Top);
    // 0x0000FF read back as red proves the handler painted the last separator.
    EXPECT_EQ(QColor(image.pixel(lastRect.center())), QColor(255, 0, 0));
    menu->close();
}

TEST_F(MenuTest, PopupMenuOpensWithoutWaiting)
{
    Application->CreateForm(form);
    TPopupMenu popup(form);
    popup.SetName("PopupTree");
    TMenuItem* item = add(popup.Items(), "NewClass1", "New Class");
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    // Popup returns with the menu still visible, so the click below runs while it is open.
    popup.Popup(100, 100);
    QMenu* menu = qt::menuOf(*popup.Items());
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(qt::actionOf(*item)).center());
    EXPECT_EQ(clicks, 1);
    // One click fires OnClick exactly once and closes the menu.
    EXPECT_FALSE(menu->isVisible());
}

} // namespace
} // namespace vorn
