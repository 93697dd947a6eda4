// The text window: a class's entries shown as text and replaced by the edited text.
#include "tests/app/EditorFixture.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/Untreebuilder.h"
#include "engine/unRecord.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/StdCtrls.h"
#include "platform/TreeView.h"
#include "platform/qt/TestAccess.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QToolButton>

#include <cstring>
#include <string>

using namespace vorn;
using namespace vorn::test;

namespace {

// One line per direct child of cls in file order: "name:type:value", classes as "class name".
std::string describe(const unClass* cls)
{
    std::string out;
    // The walk starts at First() and steps through Prev; each item ends in "|", so a class with no
    // children gives an empty string.
    for (const unRecord* child = cls->First(); child; child = child->Prev) {
        if (child->Type == rtClass)
            out += "class " + child->Name + "|";
        else
            out += child->Name + ":" + std::to_string(child->Type) + ":" + child->ValueText() + "|";
    }
    return out;
}

// The first direct subclass with that name, or nullptr when there is none.
unClass* childClass(const unClass* cls, const std::string& name)
{
    for (unRecord* child = cls->First(); child; child = child->Prev)
        if (child->Type == rtClass && child->Name == name)
            return static_cast<unClass*>(child);
    return nullptr;
}

// Casts the class's TreeNode back to the tree node the tests compare against.
TTreeNode* nodeOf(const unClass* cls) { return static_cast<TTreeNode*>(cls->TreeNode); }

// Entry names shown in the grid, without the blank row an empty class leaves.
std::vector<std::string> gridNames()
{
    std::vector<std::string> names;
    for (int row = 1; row < mainWindow()->Grid->RowCount(); ++row)
        if (!mainWindow()->Grid->Cells(0, row).empty())
            names.push_back(mainWindow()->Grid->Cells(0, row));
    return names;
}

} // namespace

class EditText : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        startAndShow();
        mainWindow()->Pages->SetActivePage(mainWindow()->TabSheet1.get());
    }

    unTreeBuilder& builder() { return *mainWindow()->Builder; }
    unClass* root() { return builder().Root.get(); }

    void open(std::string_view text)
    {
        builder().Open(writeFile("doc.cpp", text));
        // A fatal assertion inside a helper ends only the helper, not the test.
        ASSERT_NE(root(), nullptr);
    }
    // A click on the class's node in the tree, as the user makes it.
    void click(unClass* cls)
    {
        mainWindow()->Tree->SetSelected(nodeOf(cls));
        builder().TreeClick(mainWindow()->Tree.get());
    }
    void editAsText(unClass* cls)
    {
        click(cls);
        // The menu command acts on the class shown in the grid, which the click above sets.
        mainWindow()->Editastext1->Click();
    }
    // OK pressed on the text, as the button delivers it.
    void pressOk(const std::string& text)
    {
        TextForm->Memo->SetText(text);
        // The real button is clicked, so whatever handler OnClick holds runs, a wrapped one
        // included.
        static_cast<QToolButton*>(qt::widgetOf(*TextForm->ButtonOk))->click();
    }
};

TEST_F(EditText, MemoShowsEveryEntryKindInFileOrderWithoutSubclasses)
{
    // One of each kind: int, float, class, tiny float, a string with doubled quotes and a \n join,
    // a nested array with an empty one, a declaration and an empty string.
    open("i = -7;\r\n"
         "f = 1.5;\r\n"
         "class Sub { hidden = 1; };\r\n"
         "tiny = 1e-07;\r\n"
         "s = \"say \"\"hi\"\"\" \\n \"next\";\r\n"
         "a[] = {1, {2, \"x\"}, {}, 0.25};\r\n"
         "class Decl;\r\n"
         "last = \"\";\r\n");
    editAsText(root());

    EXPECT_TRUE(TextForm->Visible());
    EXPECT_EQ(TextForm->EditedClass, root());
    // Sub and Decl are left out, each entry keeps its place in the file, and an empty array prints
    // as "{  }".
    const std::vector<std::string> expected = {
        "i = -7;",
        "f = 1.500000;",
        // Six decimals would read back as 0; the text keeps the value's bits.
        "tiny = " + FloatText(1e-07f) + ";",
        "s = \"say \"\"hi\"\"\" \\n \"next\";",
        "a[] = { 1, { 2, \"x\" }, {  }, 0.250000 };",
        "last = \"\";",
    };
    EXPECT_EQ(TextForm->Memo->Lines(), expected);
    // Confirms that FloatText of this value is not the six-decimal form, which would lose it.
    EXPECT_NE(FloatText(1e-07f), "0.000000");
}

TEST_F(EditText, EditAsTextHidesTheEntryAndTextWindowsAndOpensNothingWithoutAShownClass)
{
    open("x = 1;\r\n");
    NClassForm->Show();
    NRecordForm->Show();
    TextForm->Show();
    // A click without a selection leaves no class shown.
    mainWindow()->Tree->SetSelected(nullptr);
    builder().TreeClick(mainWindow()->Tree.get());
    ASSERT_EQ(mainWindow()->CurrentClass, nullptr);

    // The class window is not among those the command hides.
    mainWindow()->Editastext1->Click();

    EXPECT_FALSE(NRecordForm->Visible());
    EXPECT_FALSE(TextForm->Visible());
    EXPECT_TRUE(NClassForm->Visible());
    EXPECT_EQ(TextForm->EditedClass, nullptr);
}

TEST_F(EditText, OkReplacesTheEntriesAfterTheSubclassesAndRefreshesTheGrid)
{
    open("class C { x = 1; y = 2; class K { k = 0; }; };\r\n");
    unClass* c = childClass(root(), "C");
    editAsText(c);
    // The memo lists only x and y; K does not appear as text.
    ASSERT_EQ(TextForm->Memo->Lines(), (std::vector<std::string>{"x = 1;", "y = 2;"}));

    // x is gone, y takes the new value, and z is new.
    pressOk("y = 3;\r\nz = 4;");

    EXPECT_FALSE(TextForm->Visible());
    // The new entries come after the kept subclass K, whose own entries are untouched.
    EXPECT_EQ(describe(c), "class K|y:2:3|z:2:4|");
    EXPECT_EQ(describe(childClass(c, "K")), "k:2:0|");
    // C counts itself, K, k, y and z for 5; the root adds itself for 6.
    EXPECT_EQ(c->GetSize(), 5);
    EXPECT_EQ(root()->GetSize(), 6);
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"y", "z"}));
    // The root label is rewritten after the apply, with a space before the count.
    EXPECT_EQ(mainWindow()->Tree->Items()->GetFirstNode()->Text(), root()->Name + " (6)");
    EXPECT_EQ(c->Name, "C");
}

TEST_F(EditText, UnchangedTextGivesBackTheSameValuesToTheBit)
{
    // Bytes that are no UTF-8 must pass the memo unchanged as well as UTF-8 ones.
    const std::string odd = "caf\xc3\xa9 \xe4\xf6\xfc \xff";
    // Floats at the edges: a value six decimals cannot hold, the largest float, negative zero and
    // a non-round value. Also strings of odd bytes, a doubled quote and a \n join, and an array
    // nesting both.
    open("class B {};\r\n"
         "f1 = 0.1;\r\nf2 = 1e-07;\r\nf3 = 3.4028235e38;\r\nf4 = -0.0;\r\nf5 = 123456.79;\r\n"
         "s = \"" + odd + "\";\r\n"
         "q = \"a\"\"b\" \\n \"c\";\r\n"
         "arr[] = {0.3, {-1e-10, \"" + odd + "\"}};\r\n"
         "class A {};\r\n");
    std::vector<float> before;
    // Float values in order before the edit, to be compared bit by bit.
    for (const unRecord* child = root()->First(); child; child = child->Prev)
        if (child->Type == rtFloat)
            before.push_back(static_cast<const unFloat*>(child)->Value);
    const std::string entries = describe(root());
    editAsText(root());

    // The memo's own text goes back unchanged.
    pressOk(TextForm->Memo->Text());

    std::vector<float> after;
    for (const unRecord* child = root()->First(); child; child = child->Prev)
        if (child->Type == rtFloat)
            after.push_back(static_cast<const unFloat*>(child)->Value);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        // Compared as bit patterns so that negative zero must stay negative; -0.0 would compare
        // equal to 0.0 as floats.
        std::memcpy(&a, &before[i], 4);
        std::memcpy(&b, &after[i], 4);
        EXPECT_EQ(a, b) << "float " << i;
    }
    // After the apply the order is B, A, f1 to f5, s, q and arr, so s is child 7 and q is child 8.
    const auto* s = static_cast<const unStr*>(root()->GetChild(7));
    ASSERT_EQ(s->Name, "s");
    EXPECT_EQ(s->Value, odd);
    // Doubled quotes become one quote, and the \n between string parts becomes CR LF in the value.
    EXPECT_EQ(static_cast<const unStr*>(root()->GetChild(8))->Value, "a\"b\r\nc");
    // The same entries, now after both subclasses.
    std::string moved = entries;
    // The entries described before the edit, minus the two classes, must match what now follows
    // those classes.
    for (const std::string cls : {"class B|", "class A|"})
        moved.erase(moved.find(cls), cls.size());
    EXPECT_EQ(describe(root()), "class B|class A|" + moved);
}

TEST_F(EditText, ClassesInTheTextBecomeLastSubclassesWithTheirOwnNodes)
{
    open("class C { class Old {}; v = 1; };\r\n");
    unClass* c = childClass(root(), "C");
    editAsText(c);

    // The text mixes entries, a class with a nested class and an array, and a declaration.
    pressOk("v = 2;\r\nclass D { a = 1; class E { b[] = {1}; }; };\r\nclass F;\r\nw = 3;");

    // Everything in the text is appended in text order after the kept subclass Old, with classes
    // and entries mixed.
    EXPECT_EQ(describe(c), "class Old|v:2:2|class D|class F|w:2:3|");
    TTreeNode* cNode = nodeOf(c);
    // Three nodes: Old, D and F; entries get none.
    ASSERT_EQ(cNode->Count(), 3);
    unClass* d = childClass(c, "D");
    unClass* f = childClass(c, "F");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cNode->Item(1), nodeOf(d));
    EXPECT_EQ(cNode->Item(2), nodeOf(f));
    EXPECT_EQ(nodeOf(d)->Data(), d);
    EXPECT_EQ(nodeOf(d)->Count(), 1);
    // D's node has its own child for E, linked to E.
    EXPECT_EQ(nodeOf(d)->Item(0)->Data(), childClass(d, "E"));
    // F is a declaration and gets image 5; D shows the full class image.
    EXPECT_EQ(nodeOf(f)->ImageIndex(), 5);
    EXPECT_EQ(nodeOf(d)->ImageIndex(), rtClass);
    EXPECT_TRUE(f->IsVirtual);

    // Clicking the new class shows only its own entry, not E.
    click(d);
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"a"}));
}

TEST_F(EditText, AFinalBraceEndsTheTextAndAnEmptyTextRemovesAllEntries)
{
    open("class C { x = 1; class K {}; y = 2; };\r\n");
    unClass* c = childClass(root(), "C");
    editAsText(c);
    // Text after a "}" would be lost, so it is an error.
    pressOk("a = 1;\r\n};\r\nb = 2;");
    // The text is rejected: C is unchanged and one warning shows.
    EXPECT_EQ(describe(c), "x:2:1|class K|y:2:2|");
    EXPECT_EQ(boxes(), std::vector<std::string>{"Warning|InputIsNotCorrect\r\nLine 1(): Wrong 'Class end' / a }"});
    // A brace with nothing after it is accepted and ends the text; the old entries go and K stays.
    pressOk("a = 1;\r\n};");
    EXPECT_EQ(describe(c), "class K|a:2:1|");
    EXPECT_EQ(boxes().size(), 1u);

    editAsText(c);
    // The memo reopens with the one entry C now holds.
    EXPECT_EQ(TextForm->Memo->Lines(), std::vector<std::string>{"a = 1;"});
    // An empty text clears every entry but keeps K, so C's size counts only itself and K.
    pressOk("");
    EXPECT_EQ(describe(c), "class K|");
    EXPECT_EQ(c->GetSize(), 2);
    EXPECT_FALSE(TextForm->Visible());
}

TEST_F(EditText, AnErrorChangesNothingAndKeepsTheWindowOpenWithTheFirstMessage)
{
    open("class B { b = 1; };\r\nclass C : B { x = 1; y[] = {2}; class K { k = 1; }; };\r\n");
    unClass* c = childClass(root(), "C");
    unClass* b = childClass(root(), "B");
    click(b);
    // The clipboard refers to B, so the check after the failed apply shows it is left as it was.
    builder().Copy();
    const std::string entries = describe(c);
    const std::int32_t size = root()->GetSize();
    editAsText(c);
    // Two lines are wrong: z without braces and w without a value. Only the first error is
    // reported.
    const std::string text = "x = 5;\r\nz[] = 5;\r\nclass N { n = 1; };\r\nw = ;";

    pressOk(text);

    EXPECT_EQ(describe(c), entries);
    EXPECT_EQ(root()->GetSize(), size);
    EXPECT_EQ(c->Name, "C");
    EXPECT_EQ(c->Inherits, "B");
    EXPECT_FALSE(c->IsVirtual);
    // Only K's node remains; class N from the text was not added.
    EXPECT_EQ(nodeOf(c)->Count(), 1);
    EXPECT_EQ(builder().ClassClipboard.Get(), b);
    EXPECT_FALSE(builder().ClassClipboard.Owns());
    EXPECT_TRUE(TextForm->Visible());
    EXPECT_EQ(TextForm->Memo->Text(), text);
    EXPECT_EQ(TextForm->EditedClass, c);
    // The reader counts lines from 0: the second line is "Line 1".
    EXPECT_EQ(boxes(), std::vector<std::string>{"Warning|InputIsNotCorrect\r\nLine 1(): /z[]= missing '{'"});
    // The warning offers only OK.
    EXPECT_EQ(dialogs.asked().at(0).buttons, TMsgButtons::Ok);

    // Mended, the same window applies it.
    pressOk("x = 5;\r\nz[] = {5};");
    // The mended text applies: z is an array, shown as { 5 } with type 0.
    EXPECT_EQ(describe(c), "class K|x:2:5|z:0:{ 5 }|");
    EXPECT_FALSE(TextForm->Visible());
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(EditText, TheWarningUsesTheLanguageFileText)
{
    // The language file supplies the text for the InputIsNotCorrect key in place of the key
    // itself.
    writeFile("Lang/english.lng", "[Errors]\r\nInputIsNotCorrect=Bad input\r\n");
    open("class C { x = 1; };\r\n");
    editAsText(childClass(root(), "C"));
    pressOk(";");
    EXPECT_EQ(boxes(), std::vector<std::string>{"Warning|Bad input\r\nLine 0(): Wrong 'Class end' /  ;"});
}

TEST_F(EditText, TheClipboardIsGivenBackAsItWas)
{
    open("class A { a = 1; };\r\nclass C { x = 1; };\r\n");
    unClass* a = childClass(root(), "A");
    unClass* c = childClass(root(), "C");
    click(a);
    builder().Copy();
    editAsText(c);
    // The text adds class N, and afterwards the clipboard still refers to A without owning it.
    pressOk("x = 2;\r\nclass N { n = 1; };");
    EXPECT_EQ(builder().ClassClipboard.Get(), a);
    EXPECT_FALSE(builder().ClassClipboard.Owns());
    // A later Copy must not delete the class it held as a reference; it is still in the document.
    click(c);
    builder().Copy();
    EXPECT_EQ(describe(a), "a:2:1|");
    EXPECT_EQ(builder().ClassClipboard.Get(), c);

    // An owned copy stays owned, and the next Open deletes it once.
    click(a);
    // Cut takes A out of the document and leaves the clipboard owning it.
    builder().Cut();
    unClass* held = builder().ClassClipboard.Get();
    ASSERT_TRUE(builder().ClassClipboard.Owns());
    editAsText(c);
    pressOk("x = 3;");
    EXPECT_EQ(builder().ClassClipboard.Get(), held);
    EXPECT_TRUE(builder().ClassClipboard.Owns());
    EXPECT_EQ(describe(held), "a:2:1|");
    open("y = 1;\r\n");
    EXPECT_TRUE(builder().IsClipboardEmpty());
}

TEST_F(EditText, DeclarationFlagStaysOnlyOnADeclarationLeftWithoutChildren)
{
    struct Case {
        const char* name;
        bool declared;
        const char* text;
        bool declaredAfter;
        int image;
    };
    // A declaration stays one only if the applied text is empty. Any entry or class turns it into
    // a full class with the class image, and a full class given empty text stays full.
    const Case cases[] = {
        {"declaration, empty text", true, "", true, 5},
        {"declaration, an entry", true, "a = 1;", false, rtClass},
        {"declaration, a class", true, "class N {};", false, rtClass},
        {"class, empty text", false, "", false, rtClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.declared ? "class D;\r\n" : "class D {};\r\n");
        unClass* d = childClass(root(), "D");
        editAsText(d);
        pressOk(c.text);
        EXPECT_EQ(d->IsVirtual, c.declaredAfter);
        EXPECT_EQ(nodeOf(d)->ImageIndex(), c.image);
        EXPECT_EQ(nodeOf(d)->SelectedIndex(), c.image);
    }
}

TEST_F(EditText, EditedClassIsRevokedWhenItOrAClassAboveItGoes)
{
    struct Case {
        const char* name;
        void (*remove)(unTreeBuilder&, unClass* outer);
    };
    // Three ways to take C away: deleting or cutting its parent O, or freeing the whole document.
    const Case cases[] = {
        {"class above deleted",
         [](unTreeBuilder& b, unClass* outer) {
             mainWindow()->Tree->SetSelected(nodeOf(outer));
             b.DeleteSelected();
         }},
        {"class above cut",
         [](unTreeBuilder& b, unClass* outer) {
             mainWindow()->Tree->SetSelected(nodeOf(outer));
             b.Cut();
         }},
        {"document freed", [](unTreeBuilder& b, unClass*) { b.FreeTree(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("class O { class C { x = 1; }; };\r\n");
        unClass* outer = childClass(root(), "O");
        editAsText(childClass(outer, "C"));
        c.remove(builder(), outer);
        EXPECT_EQ(TextForm->EditedClass, nullptr);
        // OK on a revoked window only hides it.
        TextForm->Show();
        pressOk("y = 1;");
        EXPECT_FALSE(TextForm->Visible());
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(EditText, TheEntryWindowDropsAnEntryTheTextReplaced)
{
    open("class C { x = 1; y = 2; };\r\n");
    unClass* c = childClass(root(), "C");
    click(c);
    unRecord* y = c->GetChild(1);
    // The entry window points at y, which the apply replaces with a new record even though the
    // text is the same.
    NRecordForm->Target = y;
    NRecordForm->TargetClass = c;
    editAsText(c);
    pressOk("x = 1;\r\ny = 2;");
    EXPECT_EQ(NRecordForm->Target, nullptr);
}

TEST_F(EditText, InputArrivingDuringTheApplyIsDropped)
{
    open("class C { v = 1; };\r\n");
    unClass* c = childClass(root(), "C");
    editAsText(c);
    std::string text;
    // 400 classes give the apply enough work to report progress many times.
    for (int i = 0; i < 400; ++i)
        text += "class N" + std::to_string(i) + " { v = " + std::to_string(i) + "; };\r\n";
    TextForm->Memo->SetText(text);

    bool applying = false;
    int clicks = 0;
    int clicksDuringApply = 0;
    const TNotifyEvent treeClick = mainWindow()->Tree->OnClick;
    // Wraps the tree's handler to count every click and those made while applying is true.
    mainWindow()->Tree->OnClick = [&, treeClick](TObject* sender) {
        ++clicks;
        clicksDuringApply += applying;
        treeClick(sender);
    };
    int progressSeen = 0;
    int busySeen = 0;
    const ProgressFn progress = builder().OnProgress;
    // The replacement callback has no captures, so it reaches the counters through these statics,
    // which are set just below.
    static int* seen = nullptr;
    static int* busy = nullptr;
    static bool* during = nullptr;
    seen = &progressSeen;
    busy = &busySeen;
    during = &applying;
    // Counts each report made during the apply and, of those, each one made while the wait cursor
    // is the override cursor.
    builder().OnProgress = [](std::int32_t percent) {
        *seen += *during;
        SetProgress(percent);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        *busy += *during && cursor && cursor->shape() == Qt::WaitCursor;
    };
    const TNotifyEvent ok = TextForm->ButtonOk->OnClick;
    // Wraps OK so that applying is true exactly while the original handler runs.
    TextForm->ButtonOk->OnClick = [&, ok](TObject* sender) {
        applying = true;
        ok(sender);
        applying = false;
    };
    auto* tree = static_cast<QAbstractScrollArea*>(qt::widgetOf(*mainWindow()->Tree));
    // A press and a release on the tree are posted before OK is clicked, so they wait in the queue
    // during the apply.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(tree->viewport(),
                                    new QMouseEvent(type, QPointF(20, 5), tree->viewport()->mapToGlobal(QPointF(20, 5)),
                                                    Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));

    static_cast<QToolButton*>(qt::widgetOf(*TextForm->ButtonOk))->click();
    QCoreApplication::processEvents();
    // The original progress handler is put back for the later steps.
    builder().OnProgress = progress;

    EXPECT_GT(progressSeen, 10);
    // Every report during the apply saw the wait cursor.
    EXPECT_EQ(busySeen, progressSeen);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The click was meant for the tree as it stood before the apply: it is dropped, not replayed.
    EXPECT_EQ(clicksDuringApply, 0);
    EXPECT_EQ(clicks, 0);
    // All 400 new classes got nodes under C.
    EXPECT_EQ(nodeOf(c)->Count(), 400);
}
