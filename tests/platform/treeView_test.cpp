// The tree view: nodes in order, deletion events for whole subtrees, selection, hit tests, clicks and context popups,
// saving to a text file.
#define QTEST_QPA_MOUSE_HANDLING
#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Menus.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vorn {
namespace {

// A 16 x 16 picture of one colour, as the bytes of a PNG file.
std::string pictureOf(QRgb colour)
{
    // One opaque colour over 16 x 16 pixels, encoded as PNG in memory; TImageList::Add below takes
    // these file bytes.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A row's text and the colours of its image: normal, then selected when that is a picture of its own.
std::string rowOf(const QModelIndex& index)
{
    std::string row = index.data().toString().toStdString();
    const auto icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (icon.isNull())
        return row;
    // Samples the centre pixel of the icon's 16 x 16 pixmap in the given mode; any colour other
    // than pure red or pure blue is "other".
    const auto colour = [&icon](QIcon::Mode mode) {
        const QRgb pixel = icon.pixmap(QSize(16, 16), mode).toImage().pixel(8, 8);
        return pixel == qRgb(255, 0, 0) ? "red" : pixel == qRgb(0, 0, 255) ? "blue" : "other";
    };
    row += std::string(" ") + colour(QIcon::Normal);
    // The tests below show a separate Selected pixmap exists only when the node's selected index
    // differs from its image index: "C blue/red" for 1 and 0, but "D red" for 0 and 0.
    if (!icon.availableSizes(QIcon::Selected).isEmpty())
        row += std::string("/") + colour(QIcon::Selected);
    return row;
}

// Each test gets a shown form with the tree filling its client area, so row geometry, hit tests
// and mouse events are real. data provides three distinct addresses for node data.
class TreeViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetClientSize(300, 400);
        // Client alignment makes the tree fill the 300 x 400 area. The clicks and hit tests at y
        // 350 and 390 rely on that space lying below the last row.
        tree.SetAlign(TAlign::Client);
        form.Show();
    }
    QTreeWidget* widget() { return static_cast<QTreeWidget*>(qt::widgetOf(tree)); }
    // root with A (A1, A2 (A21)) and B.
    void build()
    {
        // Only root, A and B carry data; A1, A2 and A21 come from AddChild and have none.
        root = tree.Items()->AddChildObject(nullptr, "root(6)", &data[0]);
        a = tree.Items()->AddChildObject(root, "A", &data[1]);
        a1 = tree.Items()->AddChild(a, "A1");
        a2 = tree.Items()->AddChild(a, "A2 : A1");
        a21 = tree.Items()->AddChild(a2, "A21");
        b = tree.Items()->AddChildObject(root, "B", &data[2]);
    }

    ScriptedDialogs dialogs;
    TForm form;
    TTreeView tree{&form};
    int data[3] = {};
    TTreeNode *root = nullptr, *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a21 = nullptr, *b = nullptr;
};

TEST_F(TreeViewTest, NodesKeepTheirOrderTextImageAndData)
{
    // With an empty image list, index 5 is still stored on the node and read back.
    TImageList images(&form);
    tree.SetImages(&images);
    build();
    // Count covers nodes at every level: six here, not just the single root.
    EXPECT_EQ(tree.Items()->Count(), 6);
    EXPECT_EQ(tree.Items()->GetFirstNode(), root);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(0), a);
    EXPECT_EQ(root->Item(1), b);
    // An index past the last child gives nullptr rather than throwing.
    EXPECT_EQ(root->Item(2), nullptr);
    EXPECT_EQ(a->GetFirstChild(), a1);
    EXPECT_EQ(a1->GetNextSibling(), a2);
    EXPECT_EQ(a2->GetNextSibling(), nullptr);
    EXPECT_EQ(a21->Parent(), a2);
    // Levels count from 0 at the root, so root, A, A2, A21 puts A21 at 3.
    EXPECT_EQ(a21->Level(), 3);
    EXPECT_EQ(root->Level(), 0);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(a->Data(), &data[1]);
    EXPECT_EQ(a1->Data(), nullptr);
    a->SetText(a->Text() + " : X");
    EXPECT_EQ(a->Text(), "A : X");
    a->SetImageIndex(5);
    a->SetSelectedIndex(5);
    EXPECT_EQ(a->ImageIndex(), 5);
    EXPECT_EQ(a->SelectedIndex(), 5);
    EXPECT_FALSE(root->Expanded());
    // Expand(false) opens just the node. Expand(true) opens its whole subtree, so A2, two levels
    // down, is open too.
    root->Expand(false);
    EXPECT_TRUE(root->Expanded());
    EXPECT_FALSE(a->Expanded());
    root->Expand(true);
    EXPECT_TRUE(a2->Expanded());
}

TEST_F(TreeViewTest, DeletingANodeFiresOnDeletionOnceForEveryNodeOfItsSubtree)
{
    build();
    std::vector<std::string> deleted;
    std::map<std::string, TTreeNode*> parents;
    tree.OnDeletion = [&](TObject* sender, TTreeNode* node) {
        EXPECT_EQ(sender, &tree);
        deleted.push_back(node->Text());
        parents[node->Text()] = node->Parent();
    };
    // Selecting A21 inside the doomed subtree shows that deleting the subtree clears a selection
    // within it.
    tree.SetSelected(a21);
    a->Delete();
    // Children come before their parent, depth first: A1, then A21 before its parent A2, with A
    // last.
    EXPECT_EQ(deleted, (std::vector<std::string>{"A1", "A21", "A2 : A1", "A"}));
    // Inside the detached subtree the links still hold while the events run.
    EXPECT_EQ(parents["A21"], a2);
    EXPECT_EQ(tree.Items()->Count(), 2);
    EXPECT_EQ(root->Count(), 1);
    EXPECT_EQ(root->Item(0), b);
    EXPECT_EQ(tree.Selected(), nullptr);

    deleted.clear();
    tree.Items()->Clear();
    // Clear fires the same way for every remaining node, child B before root.
    EXPECT_EQ(deleted, (std::vector<std::string>{"B", "root(6)"}));
    EXPECT_EQ(tree.Items()->Count(), 0);
    EXPECT_EQ(tree.Items()->GetFirstNode(), nullptr);
}

TEST_F(TreeViewTest, ALargeExpandedTreeIsBuiltAndClearedWholly)
{
    root = tree.Items()->AddChild(nullptr, "root");
    // 3000 children with five leaves each, 18001 nodes in all, fully expanded and laid out by the
    // event loop before being cleared.
    for (int i = 0; i < 3000; ++i) {
        TTreeNode* n = tree.Items()->AddChild(root, "c" + std::to_string(i));
        for (int k = 0; k < 5; ++k)
            tree.Items()->AddChild(n, "e");
    }
    root->Expand(true);
    QApplication::processEvents();
    EXPECT_EQ(tree.Items()->Count(), 1 + 3000 * 6);
    int events = 0;
    tree.OnDeletion = [&](TObject*, TTreeNode*) { ++events; };
    tree.Items()->Clear();
    EXPECT_EQ(events, 1 + 3000 * 6);
    // The Qt widget is emptied too, not only the node list.
    EXPECT_EQ(widget()->topLevelItemCount(), 0);
}

TEST_F(TreeViewTest, ANodeMadeWithItsImagesEntersTheViewWhole)
{
    TImageList images(&form);
    images.Add(pictureOf(qRgb(255, 0, 0)));
    images.Add(pictureOf(qRgb(0, 0, 255)));
    tree.SetImages(&images);
    build();
    root->Expand(true);
    QApplication::processEvents();
    // Each row as the view first sees it, and how often it hears of a row changing later.
    QAbstractItemModel* model = widget()->model();
    std::vector<std::string> inserted;
    int changes = 0;
    // Connected after build, so only nodes added below are recorded, each row exactly as the model
    // holds it at insertion.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, widget(),
                     [&](const QModelIndex& parent, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             inserted.push_back(rowOf(model->index(row, 0, parent)));
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, widget(), [&] { ++changes; });

    // Passing image and selected indexes to AddChildObject sets both before the row enters the
    // view: "C blue/red" arrives whole and no dataChanged follows.
    TTreeNode* c = tree.Items()->AddChildObject(b, "C", &data[2], 1, 0);
    tree.Items()->AddChildObject(c, "D", nullptr, 0, 0);
    // -1 for both indexes gives a row with no icon, shown as plain "E".
    tree.Items()->AddChildObject(root, "E", nullptr, -1, -1);
    EXPECT_EQ(inserted, (std::vector<std::string>{"C blue/red", "D red", "E"}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(c->Data(), &data[2]);
    EXPECT_EQ(c->ImageIndex(), 1);
    EXPECT_EQ(c->SelectedIndex(), 0);
    EXPECT_EQ(tree.Items()->Count(), 9);

    // Made in steps, the same node ends up alike, and the view hears of it three times.
    TTreeNode* late = tree.Items()->AddChildObject(b, "C", &data[2]);
    // Each setter on an existing row sends one dataChanged, after the row was inserted as plain
    // "C".
    late->SetImageIndex(1);
    late->SetSelectedIndex(0);
    EXPECT_EQ(inserted.back(), "C");
    EXPECT_EQ(changes, 2);
    // B is row 1 under root, which is row 0. Under B, C is row 0 and late is row 1, so both forms
    // of the node are compared.
    const QModelIndex bIndex = model->index(1, 0, model->index(0, 0));
    EXPECT_EQ(rowOf(model->index(1, 0, bIndex)), rowOf(model->index(0, 0, bIndex)));
}

TEST_F(TreeViewTest, AHoldKeepsTheViewFromPaintingUntilItEndsAndThenShowsEveryRowAdded)
{
    build();
    root->Expand(false);
    QApplication::processEvents();
    TTreeNode* n2 = nullptr;
    {
        // Holds nest: updates stay off until the outer hold ends, and the inner one ending must
        // not turn them back on.
        const TreeUpdateHold outer(*tree.Items());
        EXPECT_FALSE(widget()->updatesEnabled());
        {
            const TreeUpdateHold inner(*tree.Items());
            for (int i = 0; i < 3; ++i)
                n2 = tree.Items()->AddChild(root, "N" + std::to_string(i));
            tree.Items()->AddChild(n2, "N2a");
        }
        EXPECT_FALSE(widget()->updatesEnabled()) << "the inner hold ended the outer one";
    }
    EXPECT_TRUE(widget()->updatesEnabled());
    n2->Expand(false);
    QApplication::processEvents();
    std::vector<std::string> shown;
    int lastTop = -1;
    // indexBelow walks the visible rows in display order. Each row must lie lower than the one
    // before, so rows added under the hold got real positions once it ended.
    for (QModelIndex index = widget()->model()->index(0, 0); index.isValid(); index = widget()->indexBelow(index)) {
        shown.push_back(index.data().toString().toStdString());
        EXPECT_GT(widget()->visualRect(index).top(), lastTop) << shown.back();
        lastTop = widget()->visualRect(index).top();
    }
    // N2a is listed because n2 was expanded after the hold. A's children stay hidden because A is
    // collapsed.
    EXPECT_EQ(shown, (std::vector<std::string>{"root(6)", "A", "B", "N0", "N1", "N2", "N2a"}));

    // The hold's destructor runs during unwinding, so an exception inside it still turns updates
    // back on.
    try {
        const TreeUpdateHold hold(*tree.Items());
        throw Exception("stopped");
    } catch (const Exception&) {
    }
    EXPECT_TRUE(widget()->updatesEnabled());
}

TEST_F(TreeViewTest, AFailingDeletionHandlerIsShownAndTheDeletionGoesOn)
{
    build();
    int events = 0;
    tree.OnDeletion = [&](TObject*, TTreeNode*) {
        ++events;
        throw Exception("oops");
    };
    // Items()->Delete(a) behaves like a->Delete(): one event for each of the four nodes in A's
    // subtree.
    tree.Items()->Delete(a);
    EXPECT_EQ(events, 4);
    // Each thrown Exception is shown through a dialog, one per node, and the events for the
    // remaining nodes still run.
    EXPECT_EQ(dialogs.asked().size(), 4u);
    // The deletion completes even though every handler threw.
    EXPECT_EQ(tree.Items()->Count(), 2);
}

TEST_F(TreeViewTest, ALeftClickSelectsTheNodeThenFiresOnClickAndEmptySpaceKeepsTheSelection)
{
    build();
    root->Expand(false);
    QApplication::processEvents();
    std::vector<TTreeNode*> clicks;
    tree.OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, &tree);
        clicks.push_back(tree.Selected());
    };
    // B is the second child of the single top-level item, root.
    const QRect bRect = widget()->visualItemRect(widget()->topLevelItem(0)->child(1));
    QTest::mouseClick(widget()->viewport(), Qt::LeftButton, {}, bRect.center());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], b);
    EXPECT_EQ(tree.Selected(), b);

    // (50, 350) lies below the last row. The click still fires OnClick, but the selection stays on
    // B.
    QTest::mouseClick(widget()->viewport(), Qt::LeftButton, {}, QPoint(50, 350));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], b);

    const QRect rootRect = widget()->visualItemRect(widget()->topLevelItem(0));
    // A right click neither moves the selection nor fires OnClick.
    QTest::mouseClick(widget()->viewport(), Qt::RightButton, {}, rootRect.center());
    EXPECT_EQ(tree.Selected(), b);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(TreeViewTest, LongNodesScrollSidewaysAndTheHintShowsTheWholeText)
{
    // A 120-pixel client area makes the long text wider than the view.
    form.SetClientSize(120, 200);
    const std::string longText = "AVeryLongClassNameThatDoesNotFit : AnEvenLongerParentClassName";
    root = tree.Items()->AddChild(nullptr, "root");
    TTreeNode* longNode = tree.Items()->AddChild(root, longText);
    tree.Items()->AddChild(root, "S");
    root->Expand(false);
    QApplication::processEvents();
    QTreeWidget* w = widget();
    // Not shortened: the column holds the whole text, and the view scrolls to it.
    const QModelIndex longIndex = w->indexFromItem(static_cast<QTreeWidgetItem*>(w->itemAt(0, 0))->child(0));
    // The column is widened to the full text width instead of cutting the text short, so the
    // horizontal scroll bar has room to move.
    EXPECT_GE(w->columnWidth(0), w->fontMetrics().horizontalAdvance(QString::fromStdString(longText)));
    EXPECT_GT(w->horizontalScrollBar()->maximum(), 0);

    struct Case {
        const char* name;
        QModelIndex index;
        bool hint;
    };
    const Case cases[] = {
        {"fits", longIndex.sibling(1, 0), false},
        {"cut off", longIndex, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tooltip event at each row's centre: a hint appears only for the row whose text does
        // not fit, and it carries the whole text.
        const QPoint at = w->visualRect(c.index).center();
        QHelpEvent help(QEvent::ToolTip, at, w->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible(), c.hint);
        if (c.hint)
            EXPECT_EQ(QToolTip::text().toStdString(), longText);
    }
    // The tooltip is hidden so it does not carry over into later tests.
    QToolTip::hideText();
    (void)longNode;
}

TEST_F(TreeViewTest, ALongNodeFarDownWidensTheTreeWhenScrolledTo)
{
    form.SetClientSize(120, 200);
    root = tree.Items()->AddChild(nullptr, "root");
    for (int i = 0; i < 3000; ++i)
        tree.Items()->AddChild(root, "S" + std::to_string(i));
    const QString longText = QStringLiteral("AVeryLongClassNameThatDoesNotFitAnywhere");
    tree.Items()->AddChild(root, longText.toStdString());
    root->Expand(false);
    QApplication::processEvents();
    QTreeWidget* w = widget();
    const int textWidth = w->fontMetrics().horizontalAdvance(longText);
    // With 3000 short rows before it, the long last row is off screen and its width is not yet
    // reflected in the column; the column widens only once that row is scrolled into view.
    EXPECT_LT(w->columnWidth(0), textWidth);
    w->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GE(w->columnWidth(0), textWidth);
    EXPECT_GT(w->horizontalScrollBar()->maximum(), 0);
    // Scrolled back up, the tree keeps its width, so the scroll bar does not jump.
    const int widened = w->columnWidth(0);
    w->scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(w->columnWidth(0), widened);
    // Emptied, it forgets the long node.
    tree.Items()->Clear();
    QApplication::processEvents();
    // After Clear, the width no longer accounts for the long text.
    EXPECT_LT(w->columnWidth(0), textWidth);
}

TEST_F(TreeViewTest, GetNodeAtAndSetSelected)
{
    build();
    root->Expand(false);
    QApplication::processEvents();
    const QRect aRect = widget()->visualItemRect(widget()->topLevelItem(0)->child(0));
    EXPECT_EQ(tree.GetNodeAt(aRect.center().x(), aRect.center().y()), a);
    // Any point on the row counts, including x = 2 in the indentation left of the text.
    EXPECT_EQ(tree.GetNodeAt(2, aRect.center().y()), a); // anywhere on the row
    // Empty space below the rows gives nullptr.
    EXPECT_EQ(tree.GetNodeAt(10, 390), nullptr);
    // Selecting works even for a node that is not visible.
    tree.SetSelected(a1); // hidden under a collapsed node
    EXPECT_EQ(tree.Selected(), a1);
    tree.SetSelected(nullptr);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TEST_F(TreeViewTest, ContextPopupGetsTheClientPositionThenThePopupMenuOpens)
{
    build();
    root->Expand(false);
    QApplication::processEvents();
    TPopupMenu popup(&form);
    TMenuItem* item = popup.Items()->Add(std::make_unique<TMenuItem>(&form));
    item->SetCaption("New Class");
    tree.SetPopupMenu(&popup);
    TPoint at{-1, -1};
    TTreeNode* under = nullptr;
    // The handler gets the position in viewport coordinates with handled set to false. Leaving it
    // false lets the tree's popup menu open afterwards.
    tree.OnContextPopup = [&](TObject* sender, TPoint pos, bool& handled) {
        EXPECT_EQ(sender, &tree);
        EXPECT_FALSE(handled);
        at = pos;
        under = tree.GetNodeAt(pos.X, pos.Y);
    };
    const QRect bRect = widget()->visualItemRect(widget()->topLevelItem(0)->child(1));
    // A mouse-reason context event at B's centre, in viewport coordinates, with the matching
    // global position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, bRect.center(), widget()->viewport()->mapToGlobal(bRect.center()));
    QApplication::sendEvent(widget()->viewport(), &event);
    EXPECT_EQ(at.X, bRect.center().x());
    EXPECT_EQ(at.Y, bRect.center().y());
    EXPECT_EQ(under, b);
    EXPECT_EQ(tree.Selected(), nullptr); // the popup itself selects nothing
    QMenu* menu = qt::menuOf(*popup.Items());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->close();

    // Setting handled keeps the popup menu from opening.
    tree.OnContextPopup = [](TObject*, TPoint, bool& handled) { handled = true; };
    QApplication::sendEvent(widget()->viewport(), &event);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(TreeViewTest, SaveToFileWritesOneLinePerNodeWithATabPerLevel)
{
    build();
    // High bytes in a node's text must reach the file unchanged.
    a1->SetText("A1 \xE9\xC3\xA4");
    const auto path = std::filesystem::temp_directory_path() / "vorn-tree-test.txt";
    tree.SaveToFile(path.string());
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Nodes in depth-first order, one per line ending in CRLF, each indented by one tab per level
    // below the root.
    EXPECT_EQ(text.str(), "root(6)\r\n\tA\r\n\t\tA1 \xE9\xC3\xA4\r\n\t\tA2 : A1\r\n\t\t\tA21\r\n\tB\r\n");
    std::filesystem::remove(path);

    const std::string bad = (std::filesystem::temp_directory_path() / "no-such-folder" / "tree.txt").string();
    try {
        tree.SaveToFile(bad);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // A file that cannot be created raises an Exception whose message holds the full path as
        // given.
        EXPECT_EQ(e.Message(), "Cannot create file " + bad);
    }
}

} // namespace
} // namespace vorn
