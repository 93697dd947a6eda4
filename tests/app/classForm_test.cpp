// The class window: creating a class under the selected one, changing a class, the name filter and the warnings,
// driven through the window's own edits and OK button.
#include "tests/app/EditWindows.h"

#include "app/ClassForm.h"
#include "app/MainWindowView.h"
#include "app/TreeIcons.h"
#include "nestedText.h"
#include "platform/Forms.h"

#include <QWidget>

namespace vorn::test {

namespace {

using ClassWindow = EditWindowTest;

// Fills the window as the tree popup's New Class leaves it, then types name and parent.
void openForCreate(const char* name, const char* inherits)
{
    // Shows the window, then empties both edits before typing, so each typed name is the whole
    // field. CreateMode true makes OK add a class under the selection instead of changing
    // EditedClass.
    NClassForm->Show();
    NClassForm->EditName->SetText("");
    NClassForm->EditInher->SetText("");
    NClassForm->CheckBox1->SetChecked(false);
    NClassForm->CheckBox1->SetEnabled(true);
    NClassForm->CreateMode = true;
    type(*NClassForm->EditName, name);
    type(*NClassForm->EditInher, inherits);
}

// As Property leaves it for c.
void openForEdit(unClass* c)
{
    NClassForm->Show();
    NClassForm->EditName->SetText(c->Name);
    NClassForm->EditInher->SetText(c->Inherits);
    NClassForm->CheckBox1->SetChecked(c->IsVirtual);
    // The box can be used only on a declared class. A class with a body gets a disabled, unchecked
    // box, and the edit test further down relies on this to show P keeps its body.
    NClassForm->CheckBox1->SetEnabled(c->IsVirtual);
    NClassForm->CreateMode = false;
    NClassForm->EditedClass = c;
}

TEST_F(ClassWindow, IsAFixedToolWindowOnTop)
{
    start();
    const QWidget* w = qt::widgetOf(*NClassForm);
    // Masking with WindowType_Mask isolates the window type from the hint bits, so the flags must
    // give exactly a tool window; the stay-on-top hint is checked on its own line.
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(qt::clientOf(*NClassForm)->size(), QSize(289, 151));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
}

TEST_F(ClassWindow, NewClassGoesUnderTheClassSelectedWhenOkIsPressed)
{
    openDocument();
    select(cls("Q"));
    openForCreate("B", "A");
    // Q was selected when the window opened and P when OK is pressed. The new class must land
    // under P, which shows the parent is read at OK time.
    select(cls("P")); // the window is modeless: the selection moved meanwhile
    const int sizeBefore = root()->GetSize();
    click(*NClassForm->ButtonOk);

    EXPECT_FALSE(NClassForm->Visible());
    EXPECT_TRUE(boxes().empty());
    unClass* p = cls("P");
    // P already held the entry p=2. The new class B follows it in P's children.
    EXPECT_EQ(children(p), (std::vector<std::string>{"p=2", "B"}));
    // Head is the record added last, which is B here.
    auto* b = static_cast<unClass*>(p->Head);
    EXPECT_EQ(b->Inherits, "A");
    EXPECT_FALSE(b->IsVirtual);
    TTreeNode* node = nodeOf(b);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent(), nodeOf(p));
    // The new node goes last among P's child nodes.
    EXPECT_EQ(node->Index(), nodeOf(p)->Count() - 1);
    EXPECT_EQ(node->Text(), "B : A");
    EXPECT_EQ(node->Data(), b);
    EXPECT_EQ(node->ImageIndex(), rtClass);
    EXPECT_EQ(node->SelectedIndex(), rtClass);
    // The selection stays on the parent; it does not move to the new node.
    EXPECT_EQ(mainWindow()->Tree->Selected(), nodeOf(p));
    EXPECT_EQ(root()->GetSize(), sizeBefore + 1);
    // The root node shows its name plus the record count, and this count is refreshed after the
    // class is added.
    EXPECT_EQ(nodeOf(root())->Text(), "doc.cpp (" + std::to_string(sizeBefore + 1) + ")");
    // Q, selected when the window opened, is left untouched.
    EXPECT_EQ(cls("Q")->GetCount(), 1u);
}

TEST_F(ClassWindow, NewClassNodeTextIconAndTheParentsDeclarationFlag)
{
    struct Case {
        const char* name;
        const char* under;
        const char* inherits;
        bool isVirtual;
        const char* text;
        int icon;
    };
    const Case cases[] = {
        {"no parent class", "P", "", false, "N1", rtClass},
        {"declared", "P", "Base", true, "N2 : Base", kDeclaredClassIcon},
        {"under a declared class", "D", "", false, "N3", rtClass},
        {"under the root", "doc.cpp", "", false, "N4", rtClass},
    };
    openDocument();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name doc.cpp stands for the root, because cls() only finds classes below it.
        unClass* under = std::string(c.under) == "doc.cpp" ? root() : cls(c.under);
        select(under);
        // Each case gets a fresh name, N1 to N4, so under->Head can be checked to be the class
        // just made.
        const std::string name = "N" + std::to_string(++n);
        openForCreate(name.c_str(), c.inherits);
        NClassForm->CheckBox1->SetChecked(c.isVirtual);
        click(*NClassForm->ButtonOk);
        auto* made = static_cast<unClass*>(under->Head);
        ASSERT_EQ(made->Name, name);
        EXPECT_EQ(made->IsVirtual, c.isVirtual);
        EXPECT_EQ(nodeOf(made)->Text(), c.text);
        EXPECT_EQ(nodeOf(made)->ImageIndex(), c.icon);
        EXPECT_EQ(nodeOf(made)->SelectedIndex(), c.icon);
        // A class that receives a subclass has a body from then on.
        EXPECT_FALSE(under->IsVirtual);
        EXPECT_EQ(nodeOf(under)->ImageIndex(), rtClass);
        EXPECT_EQ(nodeOf(under)->SelectedIndex(), rtClass);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ClassWindow, AddClassGivesTheNewNodesIndexAmongItsSiblings)
{
    openDocument();
    select(root());
    // AddClass returns the new node's index among its parent's child nodes. The root already has
    // the nodes P, D and Q, so R gets 3 and S then gets 4.
    EXPECT_EQ(builder().AddClass("R", "", false), 3); // after P, D and Q
    EXPECT_EQ(builder().AddClass("S", "R", false), 4);
    select(cls("P"));
    // P's only other child is the entry p=2, which has no node, so T is P's first child node.
    EXPECT_EQ(builder().AddClass("T", "", true), 0); // P's entry has no node
    mainWindow()->Tree->SetSelected(nullptr);
    // With nothing selected, AddClass returns -1 and adds no class.
    EXPECT_EQ(builder().AddClass("U", "", false), -1);
    EXPECT_EQ(cls("U"), nullptr);
}

TEST_F(ClassWindow, NoSelectedClassWarnsHidesAndCreatesNothing)
{
    openDocument();
    mainWindow()->Tree->SetSelected(nullptr);
    openForCreate("B", "");
    const int sizeBefore = root()->GetSize();
    click(*NClassForm->ButtonOk);
    // boxes() lists each message box shown, as caption|text.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Bad input"}));
    // This refusal hides the window, unlike a bad name, which leaves it open.
    EXPECT_FALSE(NClassForm->Visible());
    EXPECT_EQ(root()->GetSize(), sizeBefore);
}

TEST_F(ClassWindow, ANewClassThatWouldNotReadBackIsRefused)
{
    openDocument();
    mainWindow()->Builder->Open(writeFile("deep.cpp", nestedClasses(512)));
    unClass* deepest = cls("C512");
    ASSERT_NE(deepest, nullptr);
    select(deepest);
    const int sizeBefore = root()->GetSize();
    openForCreate("B", "");
    click(*NClassForm->ButtonOk);
    // A class with a body under the 512th level is refused. The window stays open so the user can
    // change the input.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Too deep nesting"}));
    EXPECT_EQ(root()->GetSize(), sizeBefore);
    EXPECT_TRUE(NClassForm->Visible());

    // A declaration brings no body, so it fits where a class with a body would not.
    NClassForm->CheckBox1->SetChecked(true);
    // As a declaration the same class is accepted; the box count stays at one, so no new warning
    // appeared.
    click(*NClassForm->ButtonOk);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(children(deepest), std::vector<std::string>{"B"});

    // One level higher, a class with a body fits.
    select(cls("C511"));
    openForCreate("E", "");
    click(*NClassForm->ButtonOk);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(children(cls("C511")), (std::vector<std::string>{"C512", "E"}));
}

TEST_F(ClassWindow, ANameThatIsNotOneIdentifierIsRefusedInBothModes)
{
    struct Case {
        const char* name;
        const char* className;
        const char* inherits;
    };
    // Text that reached the fields past the key filter, as the edit's own paste or a drop puts it there.
    const Case cases[] = {
        {"empty name", "", ""},
        {"blank inside", "a b", ""},
        {"a number", "12", ""},
        {"trailing blank", "a ", ""},
        {"comment", "a//x", ""},
        {"parent with a brace", "a", "b{"},
        {"parent digit first", "a", "9"},
    };
    openDocument();
    unClass* p = cls("P");
    select(p);
    const int sizeBefore = root()->GetSize();
    // Each case runs once as a creation and once as an edit of P, from the same start. Neither
    // mode may change P or the document.
    for (bool createMode : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (createMode ? " creating" : " editing"));
            // Clears the recorded boxes, so each case must produce exactly its own single warning.
            dialogs.clearAsked();
            // Resets the fields from P first, then CreateMode and the bad text override them.
            openForEdit(p);
            NClassForm->CreateMode = createMode;
            NClassForm->EditName->SetText(c.className);
            NClassForm->EditInher->SetText(c.inherits);
            click(*NClassForm->ButtonOk);
            EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Bad input"}));
            EXPECT_TRUE(NClassForm->Visible());
            EXPECT_EQ(root()->GetSize(), sizeBefore);
            EXPECT_EQ(p->Name, "P");
            EXPECT_EQ(p->Inherits, "");
            EXPECT_EQ(nodeOf(p)->Text(), "P");
        }
    }
}

TEST_F(ClassWindow, PropertyChangesNameParentAndDeclarationFlag)
{
    openDocument();
    unClass* q = cls("Q");
    openForEdit(q);
    // The field is emptied before typing so the typed text replaces Q's name instead of adding to
    // it.
    NClassForm->EditName->SetText("");
    type(*NClassForm->EditName, "Renamed");
    NClassForm->EditInher->SetText(""); // emptied: the node loses its " : " part
    const int sizeBefore = root()->GetSize();
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(NClassForm->Visible());
    EXPECT_EQ(q->Name, "Renamed");
    EXPECT_EQ(q->Inherits, "");
    EXPECT_FALSE(q->IsVirtual);
    EXPECT_EQ(nodeOf(q)->Text(), "Renamed");
    EXPECT_EQ(nodeOf(q)->ImageIndex(), rtClass);
    EXPECT_EQ(root()->GetSize(), sizeBefore);

    unClass* d = cls("D");
    openForEdit(d);
    // D is declared, so its box opens checked and enabled.
    EXPECT_TRUE(NClassForm->CheckBox1->Checked());
    // Unchecking gives D a body, and its icon becomes the plain class icon.
    NClassForm->CheckBox1->SetChecked(false);
    NClassForm->EditInher->SetText("Base");
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(d->IsVirtual);
    EXPECT_EQ(nodeOf(d)->Text(), "D : Base");
    EXPECT_EQ(nodeOf(d)->ImageIndex(), rtClass);
    EXPECT_EQ(nodeOf(d)->SelectedIndex(), rtClass);

    // A class with a body keeps it: the box stays unchecked.
    unClass* p = cls("P");
    openForEdit(p);
    // P's box was unchecked and disabled, so OK leaves P with its body.
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(p->IsVirtual);
    EXPECT_EQ(nodeOf(p)->ImageIndex(), rtClass);

    // The root shows its bare name until the next view update adds the count.
    openForEdit(root());
    NClassForm->EditName->SetText("top");
    click(*NClassForm->ButtonOk);
    EXPECT_EQ(root()->Name, "top");
    EXPECT_EQ(nodeOf(root())->Text(), "top");
    EXPECT_TRUE(boxes().empty());

    // Names are not checked against the document.
    openForEdit(p);
    // Q is already called Renamed, yet P may take the same name.
    NClassForm->EditName->SetText("Renamed");
    click(*NClassForm->ButtonOk);
    EXPECT_EQ(p->Name, "Renamed");
}

TEST_F(ClassWindow, EditModeWithoutAClassOnlyHides)
{
    openDocument();
    openForEdit(cls("P"));
    // Edit mode with no class: OK must only hide, so the X typed below never reaches any class.
    NClassForm->EditedClass = nullptr;
    NClassForm->EditName->SetText("X");
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(NClassForm->Visible());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(cls("P")->Name, "P");
}

TEST_F(ClassWindow, BothNameFieldsTakeOnlyOneIdentifierKeyByKey)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> keys;
        const char* text;
    };
    // The cases run in order on the same edit, each typing on top of the text the last one left.
    // For example, the field holds ab1 when the blank and $ keys are refused, and holds $x before
    // the two backspaces and _9.
    const Case cases[] = {
        {"digit first", [](QWidget* w) { QTest::keyClicks(w, "1"); }, ""},
        {"blank first", [](QWidget* w) { QTest::keyClicks(w, " "); }, ""},
        {"letters then a digit", [](QWidget* w) { QTest::keyClicks(w, "ab1"); }, "ab1"},
        {"blank after a letter", [](QWidget* w) { QTest::keyClicks(w, " "); }, "ab1"},
        {"dollar after a letter", [](QWidget* w) { QTest::keyClicks(w, "$"); }, "ab1"},
        {"underscore", [](QWidget* w) { QTest::keyClicks(w, "_"); }, "ab1_"},
        {"enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, "ab1_"},
        {"sign", [](QWidget* w) { QTest::keyClicks(w, "-"); }, "ab1_"},
        {"backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, "ab1"},
        {"backspace to empty", [](QWidget* w) {
             // Three backspaces remove all of ab1, leaving the field empty, where $ is then taken
             // as a first character.
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(w, Qt::Key_Backspace);
         }, ""},
        {"dollar first", [](QWidget* w) { QTest::keyClicks(w, "$x"); }, "$x"},
        {"backspace on a filled field", [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClicks(w, "_9");
         }, "_9"},
    };
    start();
    NClassForm->Show();
    for (TEdit* edit : {NClassForm->EditName.get(), NClassForm->EditInher.get()}) {
        // Each edit starts empty because the cases build on each other's text.
        edit->SetText("");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + edit->Name());
            c.keys(qt::widgetOf(*edit));
            EXPECT_EQ(edit->Text(), c.text);
        }
    }
}

TEST_F(ClassWindow, OkAfterTheEditedClassWasDeletedDoesNothing)
{
    openDocument();
    // The class inside a deleted class, its node deleted with it as the tree's Delete does.
    unClass* inner = cls("Inner");
    openForEdit(inner);
    unClass* q = cls("Q");
    // Deleting Q's node and removing Q from the root also takes Inner. The window's EditedClass
    // must then be cleared.
    mainWindow()->Tree->Items()->Delete(nodeOf(q));
    root()->RemoveChild(q);
    EXPECT_EQ(NClassForm->EditedClass, nullptr);
    NClassForm->EditName->SetText("X");
    // OK with a name typed after the class was deleted only hides the window.
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(NClassForm->Visible());

    // A new document frees every class.
    openForEdit(cls("P"));
    dialogs.answerFile(path("new.cpp"));
    // New, with a file name answered in advance, frees the document and clears EditedClass.
    mainWindow()->New1->Click();
    EXPECT_EQ(NClassForm->EditedClass, nullptr);
    NClassForm->Show();
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(NClassForm->Visible());
    // The new document's root is named after the chosen file.
    EXPECT_EQ(root()->Name, "new.cpp");

    // So does an Open.
    select(root());
    openForCreate("Fresh", "");
    click(*NClassForm->ButtonOk);
    // Fresh is made and opened for editing so there is a live EditedClass for the following Open
    // to clear.
    openForEdit(cls("Fresh"));
    dialogs.answerFile(writeFile("other.cpp", kEditDocument));
    mainWindow()->MOpen->Click();
    EXPECT_EQ(NClassForm->EditedClass, nullptr);
    NClassForm->Show();
    click(*NClassForm->ButtonOk);
    EXPECT_FALSE(NClassForm->Visible());
    // No class got the name X typed earlier.
    EXPECT_EQ(cls("X"), nullptr);
}

} // namespace

} // namespace vorn::test
