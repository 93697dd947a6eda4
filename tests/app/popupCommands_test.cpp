// The tree's and the grid's context menus and their commands, driven by right clicks on the real controls.
#include "tests/app/EditorFixture.h"

#include "app/About.h"
#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/SearchWnd.h"
#include "app/Untreebuilder.h"
#include "engine/unRecord.h"
#include "platform/Clipboard.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/StdCtrls.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTreeWidget>

using namespace vorn;
using namespace vorn::test;

namespace {

// The root holds v, class CfgA and the declaration class Z. CfgA holds speed, the string s written
// with a doubled quote, and subclass B with its own speed. The tree indices below follow this
// order: CfgA is root item 0, Z root item 1 and B item 0 of CfgA.
constexpr std::string_view kDocument =
    "v = 1;\r\n"
    "class CfgA {\r\n"
    " speed = 1;\r\n"
    " s = \"q\"\"t\";\r\n"
    " class B { speed = 2; };\r\n"
    "};\r\n"
    "class Z;\r\n";

} // namespace

// Each test starts with kDocument opened in the builder and its tree fully expanded. The helpers
// send real Qt events to the tree and grid viewports and close any popup they open.
class PopupCommands : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        startAndShow();
        // The first tab is made active before the document is opened.
        mainWindow()->Pages->SetActivePage(mainWindow()->TabSheet1.get());
        mainWindow()->Builder->Open(writeFile("config.cpp", kDocument));
        // Expand(true) opens every level, so nested nodes such as B have on-screen rectangles to
        // click.
        mainWindow()->Tree->Items()->GetFirstNode()->Expand(true);
    }

    unTreeBuilder& builder() { return *mainWindow()->Builder; }
    TTreeNode* rootNode() { return mainWindow()->Tree->Items()->GetFirstNode(); }
    // Index-based accessors: they hold only while the tree matches kDocument's order.
    TTreeNode* cfgA() { return rootNode()->Item(0); }
    TTreeNode* b() { return cfgA()->Item(0); }
    TTreeNode* z() { return rootNode()->Item(1); }
    // A node's Data holds its unClass, the pointer the builder and forms compare against.
    unClass* classOf(TTreeNode* node) { return static_cast<unClass*>(node->Data()); }

    QTreeWidget* treeWidget() { return static_cast<QTreeWidget*>(qt::widgetOf(*mainWindow()->Tree)); }
    QTreeWidgetItem* itemOf(TTreeNode* node)
    {
        // Maps a node to its widget item by walking the same indices at each level, from the
        // top-level item down.
        if (!node->Parent())
            return treeWidget()->topLevelItem(node->Index());
        return itemOf(node->Parent())->child(node->Index());
    }
    void rightClickAt(QPoint inViewport)
    {
        // Sends the context-menu event straight to the viewport, then closes the tree's popup so
        // each call leaves no menu open.
        QWidget* viewport = treeWidget()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, viewport->mapToGlobal(inViewport));
        QApplication::sendEvent(viewport, &event);
        if (QMenu* menu = qt::menuOf(*mainWindow()->PopupTree->Items()))
            menu->close();
    }
    void rightClick(TTreeNode* node) { rightClickAt(treeWidget()->visualItemRect(itemOf(node)).center()); }
    // Selecting first and then calling TreeClick mirrors a left click; the tests use it to set
    // CurrentClass.
    void leftClick(TTreeNode* node)
    {
        mainWindow()->Tree->SetSelected(node);
        builder().TreeClick(mainWindow()->Tree.get());
    }

    // The grid's body viewport and a point in it for a cell (row 1 and on).
    QWidget* gridViewport() { return static_cast<QTableWidget*>(qt::widgetOf(*mainWindow()->Grid))->viewport(); }
    QPoint cellPoint(int col, int row)
    {
        // The x values 50, 118 and 160 fall in the name, type and value columns. The loop asks
        // MouseToCell for y = 0 up to 399 until the row matches, then returns 5 pixels below that
        // first y, shifted by the contents offset and mapped into viewport coordinates. If row 1
        // starts at y = 21, the point is at y = 26 before mapping. If no row matches, x with y =
        // 1000 is returned.
        const int x = col == 0 ? 50 : col == 1 ? 118 : 160;
        int c = -1;
        int r = -1;
        for (int y = 0; y < 400; ++y) {
            mainWindow()->Grid->MouseToCell(x, y, c, r);
            if (r == row) {
                QWidget* grid = qt::widgetOf(*mainWindow()->Grid);
                return gridViewport()->mapFrom(grid, QPoint(x, y + 5) + grid->contentsRect().topLeft());
            }
        }
        return {x, 1000};
    }
    void moveTo(QPoint inViewport)
    {
        // gridRightClick and doubleClick send this move first, so the grid has seen the pointer
        // over the cell before the click arrives.
        QMouseEvent move(QEvent::MouseMove, QPointF(inViewport), gridViewport()->mapToGlobal(QPointF(inViewport)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(gridViewport(), &move);
    }
    void gridRightClick(QPoint inViewport)
    {
        moveTo(inViewport);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, gridViewport()->mapToGlobal(inViewport));
        QApplication::sendEvent(gridViewport(), &event);
        // Closes the grid popup so the next right click starts with no menu open.
        if (QMenu* menu = qt::menuOf(*mainWindow()->PopupGrid->Items()))
            menu->close();
    }
    void doubleClick(QPoint inViewport)
    {
        moveTo(inViewport);
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(inViewport),
                          gridViewport()->mapToGlobal(QPointF(inViewport)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(gridViewport(), &event);
    }

    static std::string enabled(std::initializer_list<TMenuItem*> items)
    {
        // Returns the names of the enabled items in the order given, separated by single spaces,
        // or an empty string if none is enabled.
        std::string names;
        for (TMenuItem* item : items)
            if (item->Enabled())
                names += (names.empty() ? "" : " ") + item->Name();
        return names;
    }
    std::string treeItems()
    {
        MainWindowView& f = *mainWindow();
        // The fixed order here is the order the expected strings in the tests use.
        return enabled({f.NewClass1, f.Property1, f.CopyPath1, f.Copy1, f.Paste1, f.Cut1, f.Delete1});
    }
    std::string gridItems()
    {
        MainWindowView& f = *mainWindow();
        return enabled({f.Edit2, f.Insert1, f.Editastext1, f.Delete2});
    }
    void showEditWindows()
    {
        NClassForm->Show();
        NRecordForm->Show();
        TextForm->Show();
    }
    bool anyEditWindowVisible() { return NClassForm->Visible() || NRecordForm->Visible() || TextForm->Visible(); }
};

TEST_F(PopupCommands, TreeMenuOffersWhatAppliesAtTheMouse)
{
    leftClick(cfgA());
    struct Case {
        const char* where;
        bool held;
        const char* items;
    };
    // Only "class" offers Paste1, and only when the clipboard holds a copied class; over empty
    // space every item is off.
    const Case cases[] = {
        {"root", false, "NewClass1 Property1"},
        {"root", true, "NewClass1 Property1"},
        {"class", false, "NewClass1 Property1 CopyPath1 Copy1 Cut1 Delete1"},
        {"class", true, "NewClass1 Property1 CopyPath1 Copy1 Paste1 Cut1 Delete1"},
        {"space", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (c.held ? " held" : ""));
        // The clipboard is cleared each time, so only this case's copy of Z can fill it.
        builder().ClearClipboard();
        if (c.held) {
            mainWindow()->Tree->SetSelected(z());
            builder().Copy();
        }
        const std::string where = c.where;
        // Z is selected before every click, so the empty-space case can show that the selection
        // stays on Z.
        mainWindow()->Tree->SetSelected(z());
        if (where == "root")
            rightClick(rootNode());
        else if (where == "class")
            rightClick(b());
        else
            rightClickAt(QPoint(5, treeWidget()->viewport()->height() - 3));
        EXPECT_EQ(treeItems(), c.items);
        // The node under the mouse is selected; over empty space the selection stays.
        EXPECT_EQ(mainWindow()->Tree->Selected(), where == "root" ? rootNode() : where == "class" ? b() : z());
        // The grid keeps the class clicked before.
        EXPECT_EQ(mainWindow()->CurrentClass, classOf(cfgA()));
    }
}

TEST_F(PopupCommands, PropertyAndNewClassFillTheClassWindow)
{
    leftClick(rootNode());
    rightClick(z());
    mainWindow()->Property1->Click();
    EXPECT_TRUE(NClassForm->Visible());
    EXPECT_EQ(NClassForm->EditName->Text(), "Z");
    EXPECT_EQ(NClassForm->EditInher->Text(), "");
    EXPECT_TRUE(NClassForm->CheckBox1->Checked());
    EXPECT_TRUE(NClassForm->CheckBox1->Enabled());
    EXPECT_FALSE(NClassForm->CreateMode);
    EXPECT_EQ(NClassForm->EditedClass, classOf(z()));
    EXPECT_EQ(mainWindow()->CurrentClass, classOf(rootNode()));

    // Giving B a base class makes the form show CheckBox1 unchecked and disabled.
    classOf(b())->Inherits = "Base";
    rightClick(b());
    mainWindow()->Property1->Click();
    EXPECT_EQ(NClassForm->EditName->Text(), "B");
    EXPECT_EQ(NClassForm->EditInher->Text(), "Base");
    EXPECT_FALSE(NClassForm->CheckBox1->Checked());
    EXPECT_FALSE(NClassForm->CheckBox1->Enabled());
    EXPECT_EQ(NClassForm->EditedClass, classOf(b()));

    NClassForm->Hide();
    mainWindow()->NewClass1->Click();
    EXPECT_TRUE(NClassForm->Visible());
    EXPECT_EQ(NClassForm->EditName->Text(), "");
    EXPECT_EQ(NClassForm->EditInher->Text(), "");
    EXPECT_FALSE(NClassForm->CheckBox1->Checked());
    EXPECT_TRUE(NClassForm->CheckBox1->Enabled());
    EXPECT_TRUE(NClassForm->CreateMode);
    EXPECT_EQ(NClassForm->EditedClass, classOf(b())) << "left as it was";
}

TEST_F(PopupCommands, CopyPathPutsTheClassPathOnTheSystemClipboard)
{
    rightClick(b());
    mainWindow()->CopyPath1->Click();
    // The path is the file name, then each class, each followed by a slash.
    EXPECT_EQ(Clipboard()->AsText(), "config.cpp/CfgA/B/");
}

TEST_F(PopupCommands, CopyPasteCutAndDeleteThroughTheMenu)
{
    // Kept as a pointer because after the cut Z becomes root item 0, and z() would then ask for an
    // index that is gone.
    TTreeNode* zNode = z();
    rightClick(b());
    mainWindow()->Copy1->Click();
    rightClick(zNode);
    mainWindow()->Paste1->Click();
    EXPECT_EQ(zNode->Count(), 1);
    EXPECT_EQ(zNode->Item(0)->Text(), "B");
    EXPECT_EQ(mainWindow()->Tree->Selected(), zNode->Item(0));

    showEditWindows();
    rightClick(cfgA());
    mainWindow()->Cut1->Click();
    EXPECT_FALSE(anyEditWindowVisible());
    EXPECT_EQ(rootNode()->Count(), 1);
    // The cut leaves the removed class owned by the builder's class clipboard.
    EXPECT_TRUE(builder().ClassClipboard.Owns());

    showEditWindows();
    rightClick(zNode);
    mainWindow()->Delete1->Click();
    EXPECT_FALSE(anyEditWindowVisible());
    EXPECT_EQ(rootNode()->Count(), 0);
    EXPECT_EQ(mainWindow()->Tree->Selected(), rootNode());
    EXPECT_EQ(rootNode()->Text(), "config.cpp (2)");
}

TEST_F(PopupCommands, PasteTurnsThePointerBusyAndLetsTheWindowCatchUpBeforeItCopies)
{
    TTreeNode* zNode = z();
    rightClick(b());
    mainWindow()->Copy1->Click();
    // Paste clicked in the menu opened over Z, as the user does.
    QWidget* viewport = treeWidget()->viewport();
    const QPoint at = treeWidget()->visualItemRect(itemOf(zNode)).center();
    // Unlike rightClickAt, this leaves the menu open so Paste can be clicked in it.
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &open);
    QMenu* menu = qt::menuOf(*mainWindow()->PopupTree->Items());
    ASSERT_TRUE(menu != nullptr && menu->isVisible());
    // Window work that waits when the click comes, such as redrawing what the menu covered.
    struct Seen {
        bool ran = false;
        bool busy = false;
        bool menuShown = true;
        std::uint32_t zChildren = 0;
    } seen;
    QObject waiting;
    // The queued call waits in the event queue and runs only at processEvents after the click. It
    // records the cursor, the menu's visibility and Z's child count as they stand at that moment.
    QMetaObject::invokeMethod(
        &waiting,
        [&] {
            seen.ran = true;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            seen.busy = cursor && cursor->shape() == Qt::WaitCursor;
            seen.menuShown = menu->isVisible();
            seen.zChildren = classOf(zNode)->GetCount();
        },
        Qt::QueuedConnection);
    const QPoint item = menu->actionGeometry(qt::actionOf(*mainWindow()->Paste1)).center();
    // Press then release, with the left button held only during the press, as a real click
    // delivers them.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent press(type, QPointF(item), menu->mapToGlobal(QPointF(item)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
    }
    QApplication::processEvents();
    ASSERT_TRUE(seen.ran);
    // Z still had no children when the queued work ran, so the paste let waiting events run before
    // copying.
    EXPECT_EQ(seen.zChildren, 0u) << "the copy came first";
    EXPECT_TRUE(seen.busy);
    EXPECT_FALSE(seen.menuShown);
    ASSERT_EQ(zNode->Count(), 1);
    EXPECT_EQ(zNode->Item(0)->Text(), "B");
}

TEST_F(PopupCommands, GridMenuOffersEditAndDeleteOverAnEntrysNameOrValue)
{
    leftClick(cfgA());
    struct Case {
        const char* where;
        int col;
        const char* items;
    };
    for (const Case c : {Case{"name", 0, "Edit2 Insert1 Editastext1 Delete2"},
                         Case{"value", 2, "Edit2 Insert1 Editastext1 Delete2"},
                         Case{"type", 1, "Insert1 Editastext1"}}) {
        gridRightClick(cellPoint(c.col, 1));
        EXPECT_EQ(gridItems(), c.items) << c.where;
    }
    // With no tree node selected, only Edit2 and Delete2 stay on.
    mainWindow()->Tree->SetSelected(nullptr);
    gridRightClick(cellPoint(0, 1));
    EXPECT_EQ(gridItems(), "Edit2 Delete2");
}

TEST_F(PopupCommands, RowsLeadToTheClasssOwnNewestEntry)
{
    leftClick(cfgA());
    unClass* a = classOf(cfgA());
    // CfgA's own speed, not the one of its newer subclass B.
    EXPECT_EQ(mainWindow()->RowEntry("SPEED"), a->GetChild(0));
    EXPECT_EQ(mainWindow()->RowEntry("B"), nullptr) << "a subclass is no row";
    EXPECT_EQ(mainWindow()->RowEntry("missing"), nullptr);
    // A second entry named Speed is added after the first; the lookup now returns it, the newer
    // one.
    auto* newer = new unInt(a);
    newer->Name = "Speed";
    a->AddChild(newer);
    EXPECT_EQ(mainWindow()->RowEntry("speed"), newer);
}

TEST_F(PopupCommands, EditOpensTheEntryWindowOnTheRowsEntry)
{
    leftClick(cfgA());
    unClass* a = classOf(cfgA());
    TextForm->Show();
    gridRightClick(cellPoint(2, 1));
    mainWindow()->Edit2->Click();
    EXPECT_FALSE(TextForm->Visible());
    ASSERT_TRUE(NRecordForm->Visible());
    EXPECT_EQ(NRecordForm->Target, a->GetChild(0));
    EXPECT_EQ(NRecordForm->TargetClass, a);
    EXPECT_EQ(NRecordForm->EditName->Text(), "speed");
    EXPECT_EQ(NRecordForm->MemoValue->Text(), "1");
    EXPECT_FALSE(NRecordForm->CreateMode);

    // The double click does the same; the string shows as its literal.
    NRecordForm->Hide();
    doubleClick(cellPoint(0, 2));
    ASSERT_TRUE(NRecordForm->Visible());
    EXPECT_EQ(NRecordForm->EditName->Text(), "s");
    // The string shows with its quote doubled, as written in kDocument.
    EXPECT_EQ(NRecordForm->MemoValue->Text(), "\"q\"\"t\"");

    // Over the type column nothing opens, but the text window is hidden.
    NRecordForm->Hide();
    TextForm->Show();
    doubleClick(cellPoint(1, 1));
    EXPECT_FALSE(NRecordForm->Visible());
    EXPECT_FALSE(TextForm->Visible());
}

TEST_F(PopupCommands, DeleteOnTheGridDeletesTheRowsEntryAndHidesTheWindows)
{
    leftClick(cfgA());
    unClass* a = classOf(cfgA());
    gridRightClick(cellPoint(0, 1));
    mainWindow()->Edit2->Click();
    ASSERT_EQ(NRecordForm->Target, a->GetChild(0));
    NClassForm->Show();
    TextForm->Show();

    gridRightClick(cellPoint(0, 1));
    mainWindow()->Delete2->Click();
    EXPECT_FALSE(anyEditWindowVisible());
    EXPECT_EQ(NRecordForm->Target, nullptr);
    EXPECT_EQ(a->GetChild(0)->Name, "s");
    // Only CfgA's speed is removed; s moves into the first row.
    EXPECT_EQ(a->GetSize(), 4) << "B keeps its own speed";
    EXPECT_EQ(mainWindow()->Grid->Cells(0, 1), "s");

    // Off an entry row nothing is deleted; the windows are still hidden.
    showEditWindows();
    // Column 1 is the type column, which the grid-menu test shows has Delete2 off.
    gridRightClick(cellPoint(1, 1));
    mainWindow()->Delete2->Click();
    EXPECT_FALSE(anyEditWindowVisible());
    EXPECT_EQ(a->GetSize(), 4);
}

TEST_F(PopupCommands, NewEntryFillsTheEntryWindowForTheShownClass)
{
    // Nothing has been clicked in the tree yet, so no class is shown and no window opens.
    mainWindow()->Insert1->Click();
    EXPECT_FALSE(NRecordForm->Visible()) << "no class shown";
    leftClick(cfgA());
    mainWindow()->Tree->SetSelected(z());
    mainWindow()->Insert1->Click();
    ASSERT_TRUE(NRecordForm->Visible());
    EXPECT_EQ(NRecordForm->Target, classOf(cfgA()));
    EXPECT_EQ(NRecordForm->TargetClass, classOf(cfgA()));
    // A new entry is given the name "Val" and an empty value.
    EXPECT_EQ(NRecordForm->EditName->Text(), "Val");
    EXPECT_EQ(NRecordForm->MemoValue->Text(), "");
    EXPECT_TRUE(NRecordForm->CreateMode);
}

TEST_F(PopupCommands, AboutShowsTheAboutWindowAndSearchStaysOff)
{
    mainWindow()->About1->Click();
    EXPECT_TRUE(AboutBox->Visible());
    // Search1 is disabled, so its click shows no search window.
    EXPECT_FALSE(mainWindow()->Search1->Enabled());
    mainWindow()->Search1->Click();
    EXPECT_FALSE(SearchForm->Visible());
}
