// The class clipboard, the deep copies of Paste and Cut, and deleting classes and entries, on the real tree view.
#include "AppFixture.h"
#include "PostedInput.h"
#include "treeSizes.h"

#include "engine/Uncpppars.h"
#include "engine/unRecord.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>

#include <memory>
#include <sstream>
#include <vector>

using namespace vorn;
using namespace vorn::test;
using vorn::testing::sizesExact;

namespace {

// The structure of a subtree in file order: classes as name:inherits{...}, entries as name=value.
std::string dump(const unRecord* r)
{
    // Entries are written as name=value;. Only classes recurse into their children.
    if (r->Type != rtClass)
        return r->Name + "=" + r->ValueText() + ";";
    const auto* cls = static_cast<const unClass*>(r);
    std::string text = cls->Name;
    if (!cls->Inherits.empty())
        text += ":" + cls->Inherits;
    // A ! marks a declared class, one with no body.
    if (cls->IsVirtual)
        text += "!";
    text += "{";
    // Walking from First() along Prev visits the children in file order.
    for (const unRecord* child = cls->First(); child; child = child->Prev)
        text += dump(child);
    return text + "}";
}

// The texts of a node's children.
std::vector<std::string> childTexts(const TTreeNode* node)
{
    std::vector<std::string> texts;
    for (int i = 0; i < node->Count(); ++i)
        texts.push_back(node->Item(i)->Text());
    return texts;
}

// These note each record reported through OnRecordGone, and the holder's entry count at that
// moment.
std::vector<const unRecord*> g_gone;
std::vector<std::uint32_t> g_countWhenGone;
const unClass* g_holder = nullptr;  // a live class whose entry count is noted at each call

// Counts the changes SetProgress counted: each one redraws the bar.
int g_redraws = 0;
void countRedraws(std::int32_t percent)
{
    // SetProgress changes PumpCounter only when it redraws, so comparing the counter before and
    // after counts real redraws.
    const std::int32_t before = PumpCounter;
    SetProgress(percent);
    g_redraws += PumpCounter != before;
}

// Reads nothing of the record: it may be freed already.
void recordGone(const unRecord* gone)
{
    g_gone.push_back(gone);
    // Reads only the holder's count, which shows whether the entry was reported before or after it
    // left its class.
    g_countWhenGone.push_back(g_holder ? g_holder->Count : 0);
}

} // namespace

class Clipboard : public FormTest {
protected:
    void open(std::string_view text) { builder().Open(writeFile("doc.cpp", text)); }
    unClass* root() { return builder().Root.get(); }
    // The class at a path of names below the root ("" for the root).
    unClass* cls(const std::string& path)
    {
        // Splits the path on '/'. An empty path yields no part, so the root is returned.
        unClass* at = root();
        std::istringstream parts(path);
        for (std::string name; std::getline(parts, name, '/');) {
            unClass* found = nullptr;
            // Scans all children. If two classes share a name, the one met last on the
            // First-to-Prev walk is taken.
            for (unRecord* child = at->First(); child; child = child->Prev)
                if (child->Type == rtClass && child->Name == name)
                    found = static_cast<unClass*>(child);
            if (!found)
                return nullptr;
            at = found;
        }
        return at;
    }
    // The path must name an existing class, because cls() is dereferenced here.
    TTreeNode* nodeOf(const std::string& path) { return static_cast<TTreeNode*>(cls(path)->TreeNode); }
    void select(const std::string& path) { form->Tree->SetSelected(nodeOf(path)); }
    void click(const std::string& path)
    {
        select(path);
        // Runs the tree's click handler after selecting, so CurrentClass and the grid follow the
        // selection.
        builder().TreeClick(form->Tree.get());
    }
};

TEST_F(Clipboard, CopyHoldsAReferenceAndCutAnOwnedCopy)
{
    open("class A { x = 1; class Sub {}; };\r\nclass B {};\r\n");
    select("A");
    builder().Copy();
    // Copy keeps a pointer to A itself, not a copy.
    EXPECT_EQ(builder().ClassClipboard.Get(), cls("A"));
    EXPECT_FALSE(builder().ClassClipboard.Owns());
    EXPECT_FALSE(builder().IsClipboardEmpty());

    form->Tree->SetSelected(nullptr);
    // Copy with nothing selected empties the clipboard.
    builder().Copy();
    EXPECT_TRUE(builder().IsClipboardEmpty());

    const std::string before = dump(cls("A"));
    const std::int32_t size = cls("A")->GetSize();
    select("A");
    // Cut keeps a detached, owned copy (no parent, no node) with the same structure and size, and
    // removes A from the document and the tree.
    builder().Cut();
    ASSERT_FALSE(builder().IsClipboardEmpty());
    EXPECT_TRUE(builder().ClassClipboard.Owns());
    const unClass* held = builder().ClassClipboard.Get();
    EXPECT_EQ(held->Parent, nullptr);
    EXPECT_EQ(held->TreeNode, nullptr);
    EXPECT_EQ(dump(held), before);
    EXPECT_EQ(held->GetSize(), size);
    EXPECT_TRUE(sizesExact(held));
    EXPECT_EQ(cls("A"), nullptr);
    EXPECT_EQ(root()->GetSize(), 2);
    EXPECT_EQ(childTexts(form->Tree->Items()->GetFirstNode()), (std::vector<std::string>{"B"}));

    // Copy and Cut without a selection still drop the owned copy (the sanitizer build sees a leak otherwise).
    form->Tree->SetSelected(nullptr);
    builder().Cut();
    EXPECT_TRUE(builder().IsClipboardEmpty());

    select("B");
    builder().Cut();
    ASSERT_TRUE(builder().ClassClipboard.Owns());
    // Opening another document empties the clipboard even when it owns a cut copy.
    open("class C {};\r\n");
    EXPECT_TRUE(builder().IsClipboardEmpty());
}

TEST_F(Clipboard, APasteThatWouldNotReadBackIsRefused)
{
    std::string text = "class Two { class Inner {}; };\r\nclass Flat;\r\n";
    std::string path;
    // Builds classes C1 to C511, each nested in the one before, with path C1/C2/.../C511.
    for (int i = 1; i <= 511; ++i) {
        text += "class C" + std::to_string(i) + " {\r\n";
        path += (i > 1 ? "/C" : "C") + std::to_string(i);
    }
    for (int i = 1; i <= 511; ++i)
        text += "};\r\n";
    open(text);
    ASSERT_NE(cls(path), nullptr);
    const std::int32_t size = root()->GetSize();
    recordReports();

    // Two levels under the 511th would stand at 513.
    select("Two");
    builder().Copy();
    select(path);
    // The click makes the 511th class current, which the Paste menu item works on.
    click(path);
    form->Paste1->Click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Warning|Too deep nesting"});
    EXPECT_EQ(root()->GetSize(), size);
    // The refused paste adds no node below the 511th class.
    EXPECT_EQ(nodeOf(path)->Count(), 0);

    // One level fits.
    select("Two/Inner");
    builder().Copy();
    select(path);
    // Inner has no subclass, so it lands at level 512 and fits. The box count stays at one and the
    // document grows by one record.
    form->Paste1->Click();
    EXPECT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(root()->GetSize(), size + 1);
    EXPECT_TRUE(sizesExact(root()));
}

TEST_F(Clipboard, AReferenceIsForgottenWhenItsNodeOrAnAncestorsGoes)
{
    struct Case {
        const char* held;
        const char* deleted;  // "" deletes the root
    };
    // The held class is deleted itself, through its parent or grandparent, or through the root. In
    // every case the reference must be dropped.
    for (const Case c : {Case{"C", "C"}, Case{"C/D", "C"}, Case{"C/D/E", "C"}, Case{"C", ""}}) {
        open("class A {};\r\nclass C { class D { class E {}; }; };\r\n");
        select(c.held);
        builder().Copy();
        ASSERT_FALSE(builder().IsClipboardEmpty());
        select(c.deleted);
        builder().DeleteSelected();
        EXPECT_TRUE(builder().IsClipboardEmpty()) << c.held;
        // Deleting the root leaves Root null, so in that case there is nothing to paste into.
        if (root()) {
            select("A");
            builder().Paste();
            // The paste after the deletion adds nothing to A.
            EXPECT_EQ(dump(root()), "doc.cpp{A{}}") << c.held;
        }
    }
}

TEST_F(Clipboard, PasteCopiesTheHeldClassAsItIsWhenPasted)
{
    open("v = 1;\r\nclass A : Base { x = 1; class Sub { y = \"s\"; }; };\r\nclass B { b = 2; class Old {}; };\r\n");
    select("A");
    builder().Copy();
    // A is changed after Copy by adding an int and renaming it later. Because the clipboard holds
    // a reference, Paste copies A in its changed state.
    cls("A")->AddChild(new unInt(cls("A")));
    cls("A")->Head->Name = "later";

    const std::string rootText = form->Tree->Items()->GetFirstNode()->Text();
    select("B");
    builder().Paste();
    const unClass* b = cls("B");
    // The copy of A goes after B's existing children and includes the entry added after Copy.
    EXPECT_EQ(dump(b), "B{b=2;Old{}A:Base{x=1;Sub{y=\"s\";}later=0;}}");
    EXPECT_TRUE(sizesExact(root()));
    EXPECT_EQ(root()->GetSize(), 15);
    // The clipboard still refers to A, so it can be pasted again.
    EXPECT_EQ(builder().ClassClipboard.Get(), cls("A"));

    // The new node is the last below B, with its subclass below it, and is selected; the root's count stays.
    TTreeNode* bNode = nodeOf("B");
    EXPECT_EQ(childTexts(bNode), (std::vector<std::string>{"Old", "A : Base"}));
    EXPECT_EQ(childTexts(bNode->Item(1)), (std::vector<std::string>{"Sub"}));
    EXPECT_EQ(form->Tree->Selected(), bNode->Item(1));
    EXPECT_EQ(bNode->Item(1)->Data(), b->Head);
    EXPECT_EQ(static_cast<unClass*>(b->Head)->TreeNode, bNode->Item(1));
    // Unlike a delete, a paste leaves the root node's count text as it was, although the size
    // grew.
    EXPECT_EQ(form->Tree->Items()->GetFirstNode()->Text(), rootText);

    // Nothing happens without a held class or without a target.
    builder().ClearClipboard();
    builder().Paste();
    select("A");
    builder().Copy();
    form->Tree->SetSelected(nullptr);
    builder().Paste();
    EXPECT_EQ(root()->GetSize(), 15);
}

TEST_F(Clipboard, PasteReportsOneStepPerClassNode)
{
    recordReports();
    open("class A { a = 1; b = 2; class S1 { c = 3; }; class S2 { class S3 {}; }; };\r\nclass B {};\r\n");
    select("A");
    builder().Copy();
    select("B");
    reports().clear();
    builder().Paste();
    // Seven records, four class nodes: the percent stays below 100 and ends at 0.
    EXPECT_EQ(reports().progress, (std::vector<std::int32_t>{0, 14, 28, 42, 0}));
}

TEST_F(Clipboard, OneCutPastesAnyNumberOfTimes)
{
    open("class A { x = 1; class S {}; };\r\nclass B {};\r\n");
    select("A");
    builder().Cut();
    select("B");
    builder().Paste();
    select("B");
    // A cut copy stays owned, so each paste makes a new, independent copy of it.
    builder().Paste();
    EXPECT_EQ(dump(root()), "doc.cpp{B{A{x=1;S{}}A{x=1;S{}}}}");
    EXPECT_TRUE(sizesExact(root()));
    EXPECT_EQ(childTexts(nodeOf("B")), (std::vector<std::string>{"A", "A"}));
    EXPECT_TRUE(builder().ClassClipboard.Owns());
}

TEST_F(Clipboard, PasteIntoItselfOrItsSubclassCopiesItAsItWas)
{
    struct Case {
        const char* target;
        const char* after;
    };
    // Pasting A into A or into A/S copies A as it was before the paste, without copying the new
    // copy again. This gives five tree items: the root, A, S and the copies of A and S.
    for (const Case c : {Case{"A", "A{x=1;S{y=2;}A{x=1;S{y=2;}}}"}, Case{"A/S", "A{x=1;S{y=2;A{x=1;S{y=2;}}}}"}}) {
        open("class A { x = 1; class S { y = 2; }; };\r\n");
        select("A");
        builder().Copy();
        select(c.target);
        builder().Paste();
        EXPECT_EQ(dump(cls("A")), c.after) << c.target;
        EXPECT_TRUE(sizesExact(root())) << c.target;
        EXPECT_EQ(form->Tree->Items()->Count(), 5) << c.target;
    }
}

TEST_F(Clipboard, ArraysAndValuesAreCopiedWithTheirOrder)
{
    open("class A { x[] = {1, {2, 3, {}}, \"a\", -4.5}; f = 1.5; s = \"q\"\"t\"; i = -7; };\r\nclass B {};\r\n");
    select("A");
    builder().Copy();
    select("B");
    builder().Paste();
    const auto* copy = static_cast<const unClass*>(cls("B")->Head);
    EXPECT_EQ(dump(copy), dump(cls("A")));
    // Floats are written with six decimals, and the doubled quote inside the string survives the
    // copy.
    EXPECT_EQ(dump(copy), "A{x={ 1, { 2, 3, {  } }, \"a\", -4.500000 };f=1.500000;s=\"q\"\"t\";i=-7;}");
    EXPECT_EQ(static_cast<const unArray*>(copy->First())->Head, nullptr) << "the copy keeps its values in words";
    EXPECT_TRUE(sizesExact(root()));
}

TEST_F(Clipboard, CloneArraySkipsClassElements)
{
    unArray source(nullptr);
    source.AddChild(new unInt(&source));
    source.AddChild(new unClass(&source));
    // A class element and a nested array holding a string. CloneArray must drop the class and keep
    // the int and the nested array.
    auto* nested = new unArray(&source);
    source.AddChild(nested);
    nested->AddChild(new unStr(nested));
    unArray target(nullptr);
    unTreeBuilder::CloneArray(&source, &target);
    EXPECT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target.GetItem(0)->Type, rtInt);
    EXPECT_EQ(target.GetItem(1)->Type, rtArray);
    EXPECT_EQ(target.GetSize(), 4);
}

TEST_F(Clipboard, DeepCopiesNeedNoDeepRecursion)
{
    // Built from the bottom up, so making the chain costs no walk up its ancestors.
    constexpr int kDepth = 300000;
    // Each new class is given its finished chain as a child, so no ancestor's totals change while
    // the chain is built.
    auto top = std::make_unique<unClass>(nullptr);
    top->Name = "c0";
    {
        unClass* bottom = new unClass(nullptr);
        bottom->AddChild(new unInt(bottom));
        // The loop adds kDepth-1 named classes above the unnamed bottom, so top holds a chain of
        // kDepth classes ending in one int.
        for (int i = kDepth - 1; i > 0; --i) {
            auto* above = new unClass(nullptr);
            above->Name = "c" + std::to_string(i);
            above->AddChild(bottom);
            bottom = above;
        }
        top->AddChild(bottom);
    }
    unClass copy(nullptr);
    unTreeBuilder::CloneChildren(top.get(), &copy);
    EXPECT_EQ(copy.GetSize(), top->GetSize());
    int depth = 0;
    const unRecord* at = &copy;
    while (at->Type == rtClass && static_cast<const unClass*>(at)->Head) {
        at = static_cast<const unClass*>(at)->Head;
        ++depth;
    }
    // The walk from the copy visits the kDepth classes and then the int, so the depth is kDepth+1.
    EXPECT_EQ(depth, kDepth + 1);
    EXPECT_EQ(at->Type, rtInt);
}

TEST_F(Clipboard, PasteIntoADeclaredClassGivesItABody)
{
    open("class A { x = 1; };\r\nclass Z;\r\n");
    ASSERT_TRUE(cls("Z")->IsVirtual);
    select("A");
    builder().Copy();
    select("Z");
    builder().Paste();
    // Pasting into the declared Z gives Z a body, and its icon changes to match.
    EXPECT_FALSE(cls("Z")->IsVirtual);
    EXPECT_EQ(nodeOf("Z")->ImageIndex(), rtClass);
    EXPECT_EQ(nodeOf("Z")->SelectedIndex(), rtClass);

    const std::string saved = path("saved.cpp");
    ASSERT_TRUE(builder().SaveCpp(saved));
    // Saving and reading the file back shows Z written with a body that contains A.
    builder().Open(saved);
    EXPECT_EQ(dump(cls("Z")), "Z{A{x=1;}}");
}

TEST_F(Clipboard, DeletingALeafClassSelectsItsParentAndRefillsTheGrid)
{
    recordReports();
    open("v = 1;\r\nclass A { w = 2; class Leaf {}; };\r\n");
    // The click makes Leaf current, so the delete must move the current class back to A.
    click("A/Leaf");
    reports().clear();
    select("A/Leaf");
    builder().DeleteSelected();
    // No child nodes: no step at all, only the closing 0.
    EXPECT_EQ(reports().progress, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(form->Tree->Selected(), nodeOf("A"));
    EXPECT_EQ(form->CurrentClass, cls("A"));
    EXPECT_EQ(form->Grid->Cells(0, 1), "w");
    // After a delete the root node's count is refreshed: v, A and w, plus one more, give 4.
    EXPECT_EQ(form->Tree->Items()->GetFirstNode()->Text(), "doc.cpp (4)");
    EXPECT_EQ(dump(root()), "doc.cpp{v=1;A{w=2;}}");
}

TEST_F(Clipboard, DeletingADeeperClassStepsOncePerNode)
{
    recordReports();
    open("class C { class D { class E {}; }; x = 1; };\r\nclass K {};\r\n");
    select("C");
    reports().clear();
    builder().DeleteSelected();
    // One direct child node is the total; three nodes go, so the percent passes 100.
    EXPECT_EQ(reports().progress, (std::vector<std::int32_t>{0, 100, 200, 0}));
    EXPECT_EQ(form->Progress, 0);
    EXPECT_EQ(dump(root()), "doc.cpp{K{}}");
    // Only the root and K are left in the tree.
    EXPECT_EQ(form->Tree->Items()->Count(), 2);
    EXPECT_TRUE(sizesExact(root()));
}

TEST_F(Clipboard, DeletingTheRootEmptiesTheDocumentButKeepsItsName)
{
    open("class A {};\r\nv = 1;\r\n");
    const std::string file = builder().FileName;
    click("");
    select("");
    builder().DeleteSelected();
    // Root becomes null while FileName stays, and with no root both export and save fail.
    EXPECT_EQ(builder().Root, nullptr);
    EXPECT_EQ(form->Tree->Items()->Count(), 0);
    EXPECT_TRUE(builder().IsEmpty());
    EXPECT_EQ(builder().FileName, file);
    EXPECT_EQ(form->CurrentClass, nullptr);
    EXPECT_FALSE(builder().ExportTree(path("tree.txt")));
    EXPECT_FALSE(builder().SaveCpp(path("none.cpp")));
}

TEST_F(Clipboard, DeleteRecordDeletesEntriesOnly)
{
    open("class A { x = 1; arr[] = {1, {2}}; class S {}; };\r\n");
    builder().OnRecordGone = recordGone;
    g_gone.clear();
    g_countWhenGone.clear();
    click("A");
    unClass* a = cls("A");
    unInt loose(nullptr);
    // Each of these is refused and the size stays at 8: no record, a class (A's Head is S), A
    // itself, and an int outside the document.
    for (unRecord* refused : std::initializer_list<unRecord*>{nullptr, a->Head, a, &loose}) {
        builder().DeleteRecord(refused);
        EXPECT_EQ(root()->GetSize(), 8);
    }
    EXPECT_TRUE(g_gone.empty());

    unRecord* arr = a->GetChild(1);
    g_holder = a;
    // Deleting arr removes the array, 1, the inner array and 2: four records, which takes the size
    // from 8 to 4.
    builder().DeleteRecord(arr);
    g_holder = nullptr;
    EXPECT_EQ(dump(a), "A{x=1;S{}}");
    EXPECT_EQ(root()->GetSize(), 4);
    // Two rows: the header and x.
    EXPECT_EQ(form->Grid->RowCount(), 2);
    EXPECT_EQ(form->Grid->Cells(0, 1), "x");
    EXPECT_EQ(form->Tree->Items()->GetFirstNode()->Text(), "doc.cpp (4)");
    // Told while the entry was still in its class.
    ASSERT_EQ(g_gone.size(), 1u);
    EXPECT_EQ(g_gone[0], arr);
    // A still held three records when the callback ran, so the entry was reported before it was
    // removed.
    EXPECT_EQ(g_countWhenGone[0], 3u);
    builder().OnRecordGone = nullptr;
}

TEST_F(Clipboard, SubclassesOneLevelDownRedrawTheBarAtMostOncePerPercent)
{
    // Big's node has one child node, so the thousands of nodes deleted below it all step past the total.
    std::string text = "class Big { class Mid {\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "class C" + std::to_string(i) + " {};\r\n";
    text += "}; };\r\nclass Keep {};\r\n";
    // The same deletion is run through Cut and through DeleteSelected.
    for (void (unTreeBuilder::*command)() : {&unTreeBuilder::Cut, &unTreeBuilder::DeleteSelected}) {
        open(text);
        select("Big");
        g_redraws = 0;
        builder().OnProgress = countRedraws;
        (builder().*command)();
        // Puts back the handler the fixture uses elsewhere.
        builder().OnProgress = SetProgress;
        EXPECT_GE(g_redraws, 2);
        // The step count runs far past the total of one, yet the bar is redrawn at most once for
        // each percent from 0 to 100.
        EXPECT_LE(g_redraws, 101);
        EXPECT_EQ(dump(root()), "doc.cpp{Keep{}}");
        EXPECT_EQ(form->Tree->Items()->Count(), 2);
    }
}

TEST_F(Clipboard, InputArrivingWhilePasteCutOrDeleteRunsIsDropped)
{
    std::string text = "class Big {\r\n";
    for (int i = 0; i < 1500; ++i)
        text += "class C" + std::to_string(i) + " { v = " + std::to_string(i) + "; class In {}; };\r\n";
    text += "};\r\nclass Target {};\r\n";
    open(text);
    // The form is shown on the tree's page so the tree is a real widget that receives the posted
    // input.
    form->Pages->SetActivePage(form->TabSheet1.get());
    form->Show();

    bool running = false;
    int clicks = 0;
    int clicksDuringCommand = 0;
    const TNotifyEvent treeClick = form->Tree->OnClick;
    // Wraps the tree's click handler to count clicks, including any handled while a command runs.
    form->Tree->OnClick = [&, treeClick](TObject* sender) {
        ++clicks;
        clicksDuringCommand += running;
        treeClick(sender);
    };
    auto* tree = static_cast<QAbstractScrollArea*>(qt::widgetOf(*form->Tree));
    InputProbe probe(running);
    tree->installEventFilter(&probe);
    tree->viewport()->installEventFilter(&probe);

    struct Step {
        const char* name;
        const char* select;
        void (unTreeBuilder::*command)();
        bool busy;  // reports progress, so it may run long
    };
    int expectedClicks = 0;
    // Copy, then paste Big into Target, cut that copy, and delete the original Big.
    for (const Step s : {Step{"copy", "Big", &unTreeBuilder::Copy, false}, Step{"paste", "Target", &unTreeBuilder::Paste, true},
                         Step{"cut", "Target/Big", &unTreeBuilder::Cut, true},
                         Step{"delete", "Big", &unTreeBuilder::DeleteSelected, true}}) {
        select(s.select);
        TMenuItem item(form.get());
        item.OnClick = [&](TObject*) {
            running = true;
            (builder().*s.command)();
            running = false;
        };
        postClick(tree->viewport(), QPoint(30, 5));
        QCoreApplication::postEvent(tree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        const int pumpedBefore = probe.pumped;
        // The probe counts this event only if the command processes pending events while it runs.
        QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
        item.Click();
        if (s.busy) {
            // A busy command pumps events as it reports progress, yet the click and key posted
            // before it must not be handled.
            EXPECT_EQ(probe.pumped, pumpedBefore + 1) << s.name << " processed pending messages";
        }
        EXPECT_EQ(clicks, expectedClicks) << s.name;
        QCoreApplication::processEvents();
        // A quick command leaves the input to be handled after it; a busy one drops it.
        expectedClicks += !s.busy;
        EXPECT_EQ(clicks, expectedClicks) << s.name;
        EXPECT_EQ(probe.keys, expectedClicks) << s.name;
    }
    EXPECT_EQ(expectedClicks, 1);
    EXPECT_EQ(clicksDuringCommand, 0);
    EXPECT_EQ(probe.duringCommand, 0);
    // Target lost its pasted Big to the cut, and the original Big was deleted.
    EXPECT_EQ(dump(root()), "doc.cpp{Target{}}");
    EXPECT_TRUE(builder().ClassClipboard.Owns());
}
