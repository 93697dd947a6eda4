// The class tree and the entry grid as the controller keeps them.
#include "AppFixture.h"
#include "Files.h"

#include "engine/unRecord.h"
#include "platform/Exception.h"
#include "platform/Grids.h"
#include "platform/StatusBar.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>

using namespace vorn;
using namespace vorn::test;

namespace {

} // namespace

class ControllerView : public FormTest {
protected:
    TTreeNode* rootNode() const { return form->Tree->Items()->GetFirstNode(); }
    // Selects the node and clicks the tree as the user would.
    void click(TTreeNode* node)
    {
        form->Tree->SetSelected(node);
        // TreeClick acts on the current selection, so the node is selected first.
        builder().TreeClick(form->Tree.get());
    }
    // Each row after the header, as name|type|value; a grid with no entries still has one blank
    // row, which reads "||".
    std::vector<std::string> gridRows() const
    {
        std::vector<std::string> rows;
        for (int r = 1; r < form->Grid->RowCount(); ++r)
            rows.push_back(form->Grid->Cells(0, r) + "|" + form->Grid->Cells(1, r) + "|" + form->Grid->Cells(2, r));
        return rows;
    }
    std::string message() const { return form->Stats->Panels(1)->Text(); }
};

TEST_F(ControllerView, LoadedTreeShowsClassesInFileOrder)
{
    builder().Open(writeFile("a.cpp", "v = 1;\r\nclass X { class Inner {}; };\r\nclass Y : X {};\r\nclass Z;\r\n"
                                      "w[] = {1, 2};\r\n"));
    // Nine records: the root, v, X, Inner, Y, Z, w and w's two elements.
    TTreeNode* root = rootNode();
    ASSERT_NE(root, nullptr);
    // Every record counts, the array's elements and the root included.
    EXPECT_EQ(root->Text(), "a.cpp(9)");
    EXPECT_EQ(root->ImageIndex(), 1);
    EXPECT_TRUE(root->Expanded());
    struct Case {
        const char* text;
        int image;
        int children;
    };
    // Entries get no node. Full classes show image 1 and the declaration Z image 5, the selected
    // image matches, and a base class is shown after a colon.
    const Case cases[] = {{"X", 1, 1}, {"Y : X", 1, 0}, {"Z", 5, 0}};
    ASSERT_EQ(root->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text);
        TTreeNode* node = root->Item(i);
        EXPECT_EQ(node->Text(), c.text);
        EXPECT_EQ(node->ImageIndex(), c.image);
        EXPECT_EQ(node->SelectedIndex(), c.image);
        EXPECT_EQ(node->Count(), c.children);
        auto* cls = static_cast<unClass*>(node->Data());
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->TreeNode, node);
    }
    // Only the root is expanded after a load; X's child stays collapsed.
    EXPECT_FALSE(root->Item(0)->Expanded());
    EXPECT_EQ(root->Item(0)->Item(0)->Text(), "Inner");
    // Entries show only after a click.
    EXPECT_EQ(gridRows(), std::vector<std::string>{"||"});
}

TEST_F(ControllerView, ClickFillsTheGridWithTheEntriesOfTheClass)
{
    builder().Open(writeFile("g.cpp", "class C {\r\n i = 5;\r\n class Sub {};\r\n f = 1.5;\r\n s = \"text\";\r\n"
                                      " a[] = {1, {2, \"x\"}};\r\n n = -3;\r\n};\r\nclass Empty {};\r\n"));
    TTreeNode* c = rootNode()->Item(0);
    click(c);
    // Rows follow file order and leave out the subclass Sub. The type column reads 2 for i and n,
    // 3 for f, 4 for s and 0 for the array. Floats print with six decimals, and strings and arrays
    // in their source form with spaces inside the braces.
    EXPECT_EQ(gridRows(), (std::vector<std::string>{"i|2|5", "f|3|1.500000", "s|4|\"text\"", "a|0|{ 1, { 2, \"x\" } }",
                                                   "n|2|-3"}));
    // Five entries and the header make six rows.
    EXPECT_EQ(form->Grid->RowCount(), 6);
    EXPECT_EQ(message(), "g.cpp/C/");
    // The form and the controller both take the clicked class.
    EXPECT_EQ(form->CurrentClass, c->Data());
    EXPECT_EQ(builder().CurrentClass, c->Data());

    click(rootNode()->Item(1));
    EXPECT_EQ(gridRows(), std::vector<std::string>{"||"});
    // An empty class still leaves one blank row under the header, so there are two rows.
    EXPECT_EQ(form->Grid->RowCount(), 2);
    EXPECT_EQ(message(), "g.cpp/Empty/");

    // A click without a selection keeps the rows and the message but forgets the class.
    click(c);
    form->Tree->SetSelected(nullptr);
    builder().TreeClick(form->Tree.get());
    EXPECT_EQ(gridRows().size(), 5u);
    EXPECT_EQ(message(), "g.cpp/C/");
    EXPECT_EQ(form->CurrentClass, nullptr);
    EXPECT_EQ(builder().CurrentClass, nullptr);
}

TEST_F(ControllerView, ValuesThatAreNotUtf8ShowUnchanged)
{
    const std::string latin1 = "caf\xE9 \xFC\x80";
    builder().Open(writeFile("u.cpp", "s = \"" + latin1 + "\";\r\n"));
    click(rootNode());
    // The bytes reach the grid within quotes, without any re-encoding, and the record keeps them
    // as well.
    EXPECT_EQ(form->Grid->Cells(2, 1), "\"" + latin1 + "\"");
    auto* s = static_cast<unStr*>(builder().Root->First());
    EXPECT_EQ(s->Value, latin1);
}

TEST_F(ControllerView, UpdateViewWritesTheCountWithABlankAndRefills)
{
    builder().Open(writeFile("r.cpp", "class A { x = 1; };\r\n"));
    EXPECT_EQ(rootNode()->Text(), "r.cpp(3)");
    TTreeNode* a = rootNode()->Item(0);
    click(a);
    auto* cls = static_cast<unClass*>(a->Data());
    // Added to the record model directly, so only UpdateView can bring the tree and the grid up to
    // date.
    auto* added = new unInt(cls);
    added->Name = "y";
    added->Value = 9;
    cls->AddChild(added);
    builder().UpdateView();
    // The count is now 4 (the root, A, x and y), and UpdateView writes it after a space, unlike
    // the load's "r.cpp(3)".
    EXPECT_EQ(rootNode()->Text(), "r.cpp (4)");
    EXPECT_EQ(gridRows(), (std::vector<std::string>{"x|2|1", "y|2|9"}));
}

TEST_F(ControllerView, ExportWritesEveryNodeIndentedByTabs)
{
    const std::string out = path("tree.txt");
    builder().NewFile(path("empty.cpp"));
    // A document holding only its root exports nothing and returns false, without creating the
    // file.
    EXPECT_FALSE(builder().ExportTree(out));
    EXPECT_FALSE(std::filesystem::exists(out));

    builder().Open(writeFile("entries.cpp", "a = 1;\r\n"));
    EXPECT_TRUE(builder().ExportTree(out));
    // One entry is enough to export, although the tree still has only the root node.
    EXPECT_EQ(readBytes(out), "entries.cpp(2)\r\n");

    // Collapsed nodes too, in depth-first order.
    builder().Open(writeFile("t.cpp", "class A { class B { class C {}; }; };\r\nclass D : A {};\r\n"));
    EXPECT_TRUE(builder().ExportTree(out));
    // Each level adds a tab before the node's text, and every line ends in CR LF.
    EXPECT_EQ(readBytes(out), "t.cpp(5)\r\n\tA\r\n\t\tB\r\n\t\t\tC\r\n\tD : A\r\n");

    const std::string nowhere = path("missing/tree.txt");
    try {
        // A missing folder makes ExportTree throw instead of returning false.
        builder().ExportTree(nowhere);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + nowhere);
    }
}

TEST_F(ControllerView, DeletedNodesReportStepsAndEmptyTheClipboard)
{
    recordReports();
    builder().Open(writeFile("d.cpp", "class A { class B {}; };\r\nclass C {};\r\n"));
    TTreeNode* a = rootNode()->Item(0);
    // Refer holds B as a reference into the document, without owning it.
    builder().ClassClipboard.Refer(static_cast<unClass*>(a->Item(0)->Data()));

    reports().clear();
    builder().ProgressTotal = 0;
    // With ProgressTotal at 0 the delete reports no step, and removing C leaves the held B
    // untouched.
    form->Tree->Items()->Delete(rootNode()->Item(1));
    EXPECT_TRUE(reports().progress.empty());
    EXPECT_EQ(builder().ClassClipboard.Get(), a->Item(0)->Data());

    // The held class goes with its ancestor's node.
    builder().ProgressTotal = 2;
    builder().ProgressCount = 0;
    // Deleting A removes two nodes, A and B; against a total of 2, the steps read 0 and 50.
    form->Tree->Items()->Delete(a);
    EXPECT_EQ(reports().progress, (std::vector<std::int32_t>{0, 50}));
    EXPECT_EQ(builder().ClassClipboard.Get(), nullptr);
}

TEST_F(ControllerView, TreeBuildStepsAreTruncatedPercentsOfTheReadersCount)
{
    recordReports();
    builder().Open(writeFile("p.cpp", "class A {};\r\nclass B {};\r\nclass C {};\r\n"));
    // The root counts as done; the reader counted 3 classes, so the steps run 33, 66, 100.
    std::vector<std::int32_t> build;
    // Only positive values are kept, because the load also reports zeros at its start and end; the
    // build steps are the last three.
    for (std::int32_t p : reports().progress)
        if (p > 0)
            build.push_back(p);
    ASSERT_GE(build.size(), 3u);
    EXPECT_EQ(std::vector<std::int32_t>(build.end() - 3, build.end()), (std::vector<std::int32_t>{33, 66, 100}));
}

TEST_F(ControllerView, ClearClipboardDeletesOnlyAnOwnedCopy)
{
    builder().Open(writeFile("c.cpp", "class A {};\r\n"));
    auto* inDocument = static_cast<unClass*>(rootNode()->Item(0)->Data());
    builder().ClassClipboard.Refer(inDocument);
    ASSERT_FALSE(builder().ClassClipboard.Owns());
    builder().ClearClipboard();
    EXPECT_EQ(builder().ClassClipboard.Get(), nullptr);
    // The class is still in the document: the root and A give a size of 2.
    EXPECT_EQ(builder().Root->GetSize(), 2);

    // A class made outside the document and owned by the clipboard; ClearClipboard deletes it and
    // ends the ownership.
    builder().ClassClipboard.Own(std::make_unique<unClass>(nullptr));
    ASSERT_TRUE(builder().ClassClipboard.Owns());
    builder().ClearClipboard();
    EXPECT_EQ(builder().ClassClipboard.Get(), nullptr);
    EXPECT_FALSE(builder().ClassClipboard.Owns());
}

TEST_F(ControllerView, BulkAddsBringEachClassNodeWholeWhileTheTreeIsHeld)
{
    const std::string file = writeFile("b.cpp", "class X { class Inner {}; };\r\nclass Y {};\r\nclass Z;\r\n");
    const auto select = [this](int index) { form->Tree->SetSelected(rootNode()->Item(index)); };
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> rows;
    };
    // Each case starts from the same file. Paste puts a copy of X, with Inner, under Y; applying
    // text to Y adds T with its subclass U.
    const Case cases[] = {
        {"open", [&] { builder().Open(file); }, {"X image held", "Inner image held", "Y image held", "Z image held"}},
        {"paste",
         [&] {
             select(0);
             builder().Copy();
             select(1);
             builder().Paste();
         },
         {"X image held", "Inner image held"}},
        {"apply text",
         [&] { builder().ApplyText("class T { class U {}; };", static_cast<unClass*>(rootNode()->Item(1)->Data())); },
         {"T image held", "U image held"}},
    };
    auto* widget = static_cast<QTreeWidget*>(qt::widgetOf(*form->Tree));
    QAbstractItemModel* model = widget->model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder().Open(file);
        rootNode()->Expand(true);
        // Each class node as the view first sees it, and the changes it hears of such a node later.
        std::vector<std::string> rows;
        std::set<QPersistentModelIndex> added;
        int changedLater = 0;
        QObject watch;
        // Each new row below the root is logged with its text, whether it already has an icon, and
        // whether view updates were off at that moment.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &watch,
                         [&](const QModelIndex& parent, int first, int last) {
                             if (!parent.isValid())
                                 return; // the root's node
                             for (int row = first; row <= last; ++row) {
                                 const QModelIndex index = model->index(row, 0, parent);
                                 const bool image = !index.data(Qt::DecorationRole).value<QIcon>().isNull();
                                 rows.push_back(index.data().toString().toStdString() + (image ? " image" : "") +
                                                (widget->updatesEnabled() ? "" : " held"));
                                 added.insert(QPersistentModelIndex(index));
                             }
                         });
        // A later change to a row already logged would mean the node was shown first and filled in
        // afterwards.
        QObject::connect(model, &QAbstractItemModel::dataChanged, &watch, [&](const QModelIndex& topLeft) {
            if (added.count(QPersistentModelIndex(topLeft)) != 0)
                ++changedLater;
        });
        c.run();
        EXPECT_EQ(rows, c.rows);
        // Zero means every class node arrived with its text and image already set.
        EXPECT_EQ(changedLater, 0);
        // Updates are on again once the bulk add is over.
        EXPECT_TRUE(widget->updatesEnabled());
    }
}
