// The entry window and the controller's entry operations: typed values become entries, names are refused when
// taken or not identifiers, edits replace the entry, and no OK reaches an entry that is gone.
#include "tests/app/EditWindows.h"
#include "tests/app/PostedInput.h"

#include "app/MainWindowView.h"
#include "app/RecordForm.h"
#include "app/TreeIcons.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vorn::test {

namespace {

using EntryWindow = EditWindowTest;
using InterpretValue = EditWindowTest;

// As the grid popup's New leaves the window for c.
void openForCreate(unClass* c)
{
    // Sets the window's state directly instead of going through the popup. Target and TargetClass
    // both point at c, the name field gets the default "Val" and the value field is cleared, so a
    // test that only types a value adds an entry named Val.
    NRecordForm->Show();
    NRecordForm->Target = c;
    NRecordForm->TargetClass = c;
    NRecordForm->EditName->SetText("Val");
    NRecordForm->MemoValue->SetText("");
    // With CreateMode true, OK adds a new entry to TargetClass instead of replacing Target, which
    // the create tests below rely on.
    NRecordForm->CreateMode = true;
}

// Edit on the grid row of an entry of the class the grid shows.
void openForEdit(unRecord* entry)
{
    // The Edit item acts on the row named by HoverName in CurrentClass, so both are set before the
    // click.
    mainWindow()->CurrentClass = static_cast<unClass*>(entry->Parent);
    mainWindow()->HoverName = entry->Name;
    mainWindow()->Edit2->Click();
    // ASSERT in a void helper returns from the helper only; the calling test keeps running with
    // the failure recorded.
    ASSERT_EQ(NRecordForm->Target, entry);
}

// The warning after a value text the reader stopped on: the language text, a line break, one line of the reader's.
void expectReaderWarning(const std::vector<std::string>& boxes)
{
    // Exactly one box must have been asked since the last clear; a second box, such as a name
    // warning, fails here.
    ASSERT_EQ(boxes.size(), 1u);
    // A box is recorded as its kind, a bar, then its text. The reader's line follows the language
    // text after CR LF.
    const std::string prefix = "Warning|Bad input\r\n";
    ASSERT_EQ(boxes[0].substr(0, prefix.size()), prefix);
    // The rest must be one non-empty line: the reader's own message, whose wording the tests leave
    // open.
    const std::string line = boxes[0].substr(prefix.size());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The name goes through LowerName before FindRecord, so callers can pass a name as it is written
// in the document.
unRecord* entry(const unClass* c, const char* name) { return FindRecord(c, LowerName(name)); }

// Row 0 is the header and is skipped; column 0 of each later row holds an entry name, so the
// result lists the grid's entries in row order.
std::vector<std::string> gridNames()
{
    std::vector<std::string> out;
    for (int row = 1; row < mainWindow()->Grid->RowCount(); ++row)
        out.push_back(mainWindow()->Grid->Cells(0, row));
    return out;
}

TEST_F(EntryWindow, IsASizeableWindowOnTopWhoseValueGrowsWithIt)
{
    start();
    const QWidget* w = qt::widgetOf(*NRecordForm);
    // Masking with WindowType_Mask keeps only the window type, so the stay-on-top flag checked
    // next does not spoil the equality.
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Different minimum and maximum sizes mean the user can resize the window.
    EXPECT_NE(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(qt::clientOf(*NRecordForm)->size(), QSize(371, 327));
    // Grows the client by 100 in each direction from 371 x 327. The values below are those for 471
    // x 427: the value field stretches and the OK button moves with the bottom-right corner.
    NRecordForm->SetClientSize(471, 427);
    EXPECT_EQ(NRecordForm->MemoValue->Width(), 454);
    EXPECT_EQ(NRecordForm->MemoValue->Height(), 328);
    EXPECT_EQ(NRecordForm->ButtonOk->Left(), 423);
    EXPECT_EQ(NRecordForm->ButtonOk->Top(), 406);
    EXPECT_EQ(NRecordForm->EditName->Width(), 321);
}

TEST_F(InterpretValue, EveryKindOfTypedValue)
{
    struct Case {
        const char* name;
        const char* value;
        // 1 when the whole text was read, -1 when the reader stopped on an error.
        int result;
        std::vector<std::string> added;  // the class's new children, "name=value"
        int type;                        // of the first one
    };
    // A text becomes a number only when it is a single number, and a string otherwise, so "5 6"
    // and "a{" stay strings. A leading brace makes an array, and text after a semicolon is read as
    // further entries or classes of the same class.
    const Case cases[] = {
        {"integer", "5", 1, {"v=5"}, rtInt},
        {"negative", " -7 ", 1, {"v=-7"}, rtInt},
        {"float", "1.5", 1, {"v=1.500000"}, rtFloat},
        {"hex", "0x10", 1, {"v=16"}, rtInt},
        {"word", "abc", 1, {"v=\"abc\""}, rtString},
        {"two numbers", "5 6", 1, {"v=\"5 6\""}, rtString},
        {"a string literal", " \"q\" ", 1, {"v=\"q\""}, rtString},
        {"a literal with a doubled quote", "\"a\"\"b\"", 1, {"v=\"a\"\"b\""}, rtString},
        {"literals joined by a line break", "\"a\" \\n \"b\"", 1, {"v=\"a\" \\n \"b\""}, rtString},
        {"a literal and more", "\"q\" x", 1, {"v=\"\"\"q\"\" x\""}, rtString},
        {"a literal holding a number", "\"12\"", 1, {"v=\"12\""}, rtString},
        {"empty", "", 1, {"v=\"\""}, rtString},
        {"brace not first", "a{", 1, {"v=\"a{\""}, rtString},
        {"array with nesting", "{1, 2, {3}}", 1, {"v={ 1, 2, { 3 } }"}, rtArray},
        {"array after blanks", "  {\"s\"}", 1, {"v={ \"s\" }"}, rtArray},
        {"array then an entry", "{1}; b = 2", 1, {"v={ 1 }", "b=2"}, rtArray},
        {"array then a class", "{1}; class C { c = 1; }", 1, {"v={ 1 }", "C"}, rtArray},
        // A text with an error adds nothing.
        {"array then an error", "{1}; 5", -1, {}, rtArray},
        {"array and a class then an error", "{1, 2}; class Vis { h = 1; }; 5", -1, {}, rtArray},
        {"unclosed at the end", "{1,", -1, {}, rtArray},
    };
    // Each case works on its own empty class built on the stack, so no case sees another's
    // entries.
    openDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unClass target(nullptr);
        EXPECT_EQ(builder().InterpretValue("v", c.value, &target), c.result);
        EXPECT_EQ(children(&target), c.added);
        // A size of 1 with no children listed means that even the part read before the error, such
        // as the array in "{1}; 5", was not kept.
        if (c.result == -1) {
            EXPECT_EQ(target.GetSize(), 1);
        }
        // Only the first new child, the entry v, has its type checked; later children such as b or
        // C are checked by their text alone.
        if (!c.added.empty()) {
            EXPECT_EQ(target.First()->Type, c.type);
        }
    }
}

TEST_F(EntryWindow, NewAddsTheTypedEntryAtTheEndAndHides)
{
    openDocument();
    unClass* p = cls("P");
    select(p);
    // The tree click makes the grid show P, so the new entry must appear as a grid row as well.
    builder().TreeClick(mainWindow()->Tree.get());
    openForCreate(p);
    QTest::keyClicks(qt::widgetOf(*NRecordForm->MemoValue), "5");
    click(*NRecordForm->ButtonOk);
    EXPECT_FALSE(NRecordForm->Visible());
    EXPECT_TRUE(boxes().empty());
    // The new entry goes after the existing p, at the end of P.
    EXPECT_EQ(children(p), (std::vector<std::string>{"p=2", "Val=5"}));
    // Head is the last child, here the Val just added; it is an integer because "5" reads as a
    // whole number.
    EXPECT_EQ(p->Head->Type, rtInt);
    EXPECT_EQ(gridNames(), (std::vector<std::string>{"p", "Val"}));
}

TEST_F(EntryWindow, ANameTakenAnywhereInTheClassIsRefused)
{
    openDocument();
    unClass* q = cls("Q");
    const int sizeBefore = root()->GetSize();
    // "deep" is an entry and "inner" a class somewhere inside Q, and Q is a class of the root. The
    // upper-case "DEEP" shows that the check ignores case.
    for (const char* name : {"DEEP", "inner", "Q"}) {
        SCOPED_TRACE(name);
        dialogs.clearAsked();
        // Q is tried on the root, whose direct child it is; the other two are tried on Q, where
        // they lie one level or more down.
        openForCreate(name == std::string("Q") ? root() : q);
        NRecordForm->EditName->SetText(name);
        NRecordForm->MemoValue->SetText("1");
        click(*NRecordForm->ButtonOk);
        EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Name taken"}));
        EXPECT_TRUE(NRecordForm->Visible());
        // An unchanged root size means nothing was added anywhere in the document.
        EXPECT_EQ(root()->GetSize(), sizeBefore);
    }
}

TEST_F(EntryWindow, ANameThatIsNotOneIdentifierIsRefusedInBothModes)
{
    openDocument();
    unClass* p = cls("P");
    unRecord* old = entry(p, "p");
    const int sizeBefore = root()->GetSize();
    for (bool createMode : {true, false}) {
        // Empty, a blank inside, a leading digit, an assignment and a trailing semicolon: each
        // must fail the one-identifier check. SetText bypasses the key filter tested further
        // below.
        for (const char* name : {"", "a b", "12", "x=1", "a;"}) {
            SCOPED_TRACE(std::string(name) + (createMode ? " creating" : " editing"));
            // boxes() lists what was asked since the last clear, so each case must show exactly
            // one box of its own.
            dialogs.clearAsked();
            if (createMode)
                openForCreate(p);
            else
                openForEdit(old);
            NRecordForm->EditName->SetText(name);
            NRecordForm->MemoValue->SetText("7");
            click(*NRecordForm->ButtonOk);
            EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Bad input"}));
            EXPECT_TRUE(NRecordForm->Visible());
            EXPECT_EQ(root()->GetSize(), sizeBefore);
            // P keeps only p in both modes: a create adds nothing and an edit leaves the old entry
            // in place.
            EXPECT_EQ(children(p), (std::vector<std::string>{"p=2"}));
        }
    }
}

TEST_F(EntryWindow, ANewWithAnErrorAddsNothingAndKeepsTheWindowOpen)
{
    openDocument();
    for (const char* value : {"{1}; 5", "{1, 2}; class Vis { h = 1; }; 5"}) {
        SCOPED_TRACE(value);
        // The document is reopened each round, so the second value starts from the same P as the
        // first.
        builder().Open(writeFile("doc.cpp", kEditDocument));
        unClass* p = cls("P");
        select(p);
        const int sizeBefore = root()->GetSize();
        openForCreate(p);
        NRecordForm->EditName->SetText("arr");
        NRecordForm->MemoValue->SetText(value);
        click(*NRecordForm->ButtonOk);
        expectReaderWarning(boxes());
        EXPECT_TRUE(NRecordForm->Visible());
        EXPECT_EQ(children(p), (std::vector<std::string>{"p=2"}));
        EXPECT_EQ(root()->GetSize(), sizeBefore);
        // P's tree node has no children, so the class Vis read before the error got no node.
        EXPECT_EQ(nodeOf(p)->Count(), 0);
        EXPECT_EQ(gridNames(), (std::vector<std::string>{"p"}));

        // Nothing holds the name now: the same OK warns the same way, and the mended text goes through.
        dialogs.clearAsked();
        click(*NRecordForm->ButtonOk);
        expectReaderWarning(boxes());
        NRecordForm->MemoValue->SetText("{1}");
        click(*NRecordForm->ButtonOk);
        EXPECT_FALSE(NRecordForm->Visible());
        EXPECT_EQ(children(p), (std::vector<std::string>{"p=2", "arr={ 1 }"}));
        // Cleared so this round's boxes do not count against the next round.
        dialogs.clearAsked();
    }
}

TEST_F(EntryWindow, ClassesAfterAnArrayValueGetTreeNodes)
{
    openDocument();
    unClass* p = cls("P");
    select(p);
    openForCreate(p);
    NRecordForm->EditName->SetText("arr");
    // Vis derives from P and holds a class In, so the tree must grow two levels; b follows the
    // class as a plain entry.
    NRecordForm->MemoValue->SetText("{1}; class Vis : P { h = 1; class In {}; }; b = 2");
    click(*NRecordForm->ButtonOk);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(children(p), (std::vector<std::string>{"p=2", "arr={ 1 }", "Vis", "b=2"}));
    unClass* vis = cls("Vis");
    ASSERT_NE(nodeOf(vis), nullptr);
    EXPECT_EQ(nodeOf(vis)->Parent(), nodeOf(p));
    // The node text carries the base class after a colon.
    EXPECT_EQ(nodeOf(vis)->Text(), "Vis : P");
    ASSERT_EQ(nodeOf(vis)->Count(), 1);
    EXPECT_EQ(nodeOf(vis)->Item(0)->Data(), cls("In"));
    // The root node's text shows the document's size, refreshed after the new classes were added.
    EXPECT_EQ(mainWindow()->Tree->Items()->GetFirstNode()->Text(), "doc.cpp (" + std::to_string(root()->GetSize()) + ")");
    // Progress ends at 0, which hides the status bar once the build is done.
    EXPECT_EQ(mainWindow()->Progress, 0);

    // Shown, the class can be selected like any other.
    select(vis);
    EXPECT_EQ(builder().SelectedClass(), vis);

    // An edit that adds a class does the same.
    openForEdit(FindRecord(p, "b"));
    NRecordForm->MemoValue->SetText("{2}; class Two {}");
    click(*NRecordForm->ButtonOk);
    ASSERT_NE(cls("Two"), nullptr);
    ASSERT_NE(nodeOf(cls("Two")), nullptr);
    EXPECT_EQ(nodeOf(cls("Two"))->Parent(), nodeOf(p));
}

TEST_F(EntryWindow, AnEntryForADeclaredClassGivesItABody)
{
    openDocument();
    unClass* d = cls("D");
    // D is only declared, which IsVirtual marks.
    ASSERT_TRUE(d->IsVirtual);
    openForCreate(d);
    NRecordForm->MemoValue->SetText("1");
    click(*NRecordForm->ButtonOk);
    // Adding an entry gives the class a body: it stops being virtual and its node switches to the
    // class image in both states.
    EXPECT_FALSE(d->IsVirtual);
    EXPECT_EQ(nodeOf(d)->ImageIndex(), rtClass);
    EXPECT_EQ(nodeOf(d)->SelectedIndex(), rtClass);
    EXPECT_EQ(children(d), (std::vector<std::string>{"Val=1"}));
}

TEST_F(EntryWindow, EditReplacesTheEntryAtTheEndOfItsClass)
{
    struct Case {
        const char* name;
        const char* doc;       // the class body
        const char* entry;     // the one edited
        const char* newName;
        const char* newValue;  // "" keeps what the window shows
        std::vector<std::string> after;
    };
    // After an edit the entry sits last, so "unchanged" turns a, b into b, a. An edit may rename
    // onto a taken name, which leaves two b entries.
    const Case cases[] = {
        {"unchanged", "a = 1; b = 2;", "a", "a", "", {"b=2", "a=1"}},
        {"a string holding a number", "s = \"12\"; t = 0;", "s", "s", "", {"t=0", "s=\"12\""}},
        {"into an array", "a = 1; b = 2;", "a", "a", "{1, {2, \"x\"}}", {"b=2", "a={ 1, { 2, \"x\" } }"}},
        {"an array unchanged", "a[] = {1, 2.5, \"s\"}; b = 2;", "a", "a", "", {"b=2", "a={ 1, 2.500000, \"s\" }"}},
        {"renamed onto a taken name", "a = 1; b = 2;", "a", "b", "", {"b=2", "b=1"}},
        {"an array then more entries", "a = 1; b = 2;", "a", "a", "{1}; c = 3", {"b=2", "a={ 1 }", "c=3"}},
    };
    writeFile("Lang/english.lng", "");
    startAndShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh document with its body wrapped in class K, so the cases do not
        // affect one another.
        builder().Open(writeFile("e.cpp", std::string("class K { ") + c.doc + " };\r\n"));
        unClass* k = cls("K");
        select(k);
        openForEdit(entry(k, c.entry));
        NRecordForm->EditName->SetText(c.newName);
        // An empty newValue leaves the text the window filled in from the entry.
        if (*c.newValue)
            NRecordForm->MemoValue->SetText(c.newValue);
        click(*NRecordForm->ButtonOk);
        EXPECT_FALSE(NRecordForm->Visible());
        EXPECT_EQ(children(k), c.after);
        EXPECT_EQ(NRecordForm->Target, nullptr); // the old entry is gone, and the window forgot it
        // One grid row per child plus the header row, so the grid was rebuilt from the new
        // children.
        EXPECT_EQ(mainWindow()->Grid->RowCount(), static_cast<int>(c.after.size()) + 1);
    }
    EXPECT_TRUE(boxes().empty());
}

// Line breaks the text form cannot spell: the text shown would read back as CR LF, so OK keeps the value itself.
TEST_F(EntryWindow, OkWithoutAChangeKeepsAValueNoTextGivesBack)
{
    writeFile("Lang/english.lng", "");
    startAndShow();
    builder().Open(writeFile("e.cpp", "class K { s = \"x\"; t = 1; };\r\n"));
    unClass* k = cls("K");
    // LF alone, CR alone and a trailing CR: each would come back as CR LF if it were read from the
    // text shown.
    for (const char* held : {"a\nb", "a\rb", "a\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(held)));
        // The value is set directly on the entry, since a loaded document would hold CR LF
        // instead.
        static_cast<unStr*>(entry(k, "s"))->Value = held;
        openForEdit(entry(k, "s"));
        click(*NRecordForm->ButtonOk);
        EXPECT_FALSE(NRecordForm->Visible());
        const unRecord* after = entry(k, "s");
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(std::string(static_cast<const unStr*>(after)->Value), held);
        // It moves to the end as a replaced entry does.
        EXPECT_EQ(k->Head, after);
        // A size of 3 is K with s and t, so the entry was replaced and not duplicated.
        EXPECT_EQ(k->GetSize(), 3);
    }
    // A changed text is read as typed.
    openForEdit(entry(k, "s"));
    NRecordForm->MemoValue->SetText("\"c\"");
    click(*NRecordForm->ButtonOk);
    EXPECT_EQ(std::string(static_cast<const unStr*>(entry(k, "s"))->Value), "c");
}

TEST_F(EntryWindow, OkWithoutAChangeLeavesTheEntryExactlyAsItWas)
{
    struct Case {
        const char* name;
        const char* entry;  // in the class body
        const char* shown;  // what the value field shows
    };
    // The shown column is the text the value field gets: strings in quotes with doubled inner
    // quotes, a bare word as a quoted string, hex as decimal, floats with six decimals and spaced
    // arrays.
    const Case cases[] = {
        {"a string holding a number", "s = \"12\";", "\"12\""},
        {"a string holding a hex number", "s = \"0x10\";", "\"0x10\""},
        {"a string holding an array", "s = \"{1, 2}\";", "\"{1, 2}\""},
        {"a string with quotes", "s = \"say \"\"hi\"\"\";", "\"say \"\"hi\"\"\""},
        {"a string over two lines", "s = \"one\" \\n \"two\";", "\"one\" \\n \"two\""},
        {"an empty string", "s = \"\";", "\"\""},
        {"a word", "s = abc;", "\"abc\""},
        {"an integer", "s = 0x10;", "16"},
        {"a float", "s = 0.1;", "0.100000"},
        {"an array", "s[] = {1, \"2\", {3.5}};", "{ 1, \"2\", { 3.500000 } }"},
    };
    writeFile("Lang/english.lng", "");
    startAndShow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder().Open(writeFile("e.cpp", std::string("class K { ") + c.entry + " };\r\n"));
        unClass* k = cls("K");
        const unRecord* before = entry(k, "s");
        const int type = before->Type;
        const std::string value = before->ValueText();
        // The held bytes are compared for strings only, where equal text forms could still hide a
        // different value.
        const std::string held = type == rtString ? std::string(static_cast<const unStr*>(before)->Value) : "";
        openForEdit(entry(k, "s"));
        EXPECT_EQ(NRecordForm->MemoValue->Text(), c.shown);
        click(*NRecordForm->ButtonOk);
        EXPECT_FALSE(NRecordForm->Visible());
        const unRecord* after = entry(k, "s");
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->Type, type);
        EXPECT_EQ(after->ValueText(), value);
        if (type == rtString) {
            EXPECT_EQ(std::string(static_cast<const unStr*>(after)->Value), held);
        }
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EntryWindow, AFailedEditKeepsTheEntryAndTheWindowOpen)
{
    openDocument();
    builder().Open(writeFile("e.cpp", "class K { a = 1; b = 2; };\r\n"));
    unClass* k = cls("K");
    unRecord* a = entry(k, "a");
    openForEdit(a);
    // The error comes after an array and a class, so a text read partly must leave nothing behind.
    NRecordForm->MemoValue->SetText("{1, 2}; class C {}; 5");
    const int sizeBefore = root()->GetSize();
    click(*NRecordForm->ButtonOk);
    expectReaderWarning(boxes());
    EXPECT_TRUE(NRecordForm->Visible());
    EXPECT_EQ(children(k), (std::vector<std::string>{"a=1", "b=2"}));
    // a stays first: a failed edit does not move the entry to the end as a successful one does.
    EXPECT_EQ(k->First(), a);
    EXPECT_EQ(root()->GetSize(), sizeBefore);
    // The window still aims at a and keeps the typed text, so the next OK edits the same entry
    // again.
    EXPECT_EQ(NRecordForm->Target, a);
    EXPECT_EQ(NRecordForm->MemoValue->Text(), "{1, 2}; class C {}; 5");

    // Corrected, it goes through.
    NRecordForm->MemoValue->SetText("{1, 2}");
    click(*NRecordForm->ButtonOk);
    EXPECT_FALSE(NRecordForm->Visible());
    // Once it succeeds, the edit puts a at the end of K.
    EXPECT_EQ(children(k), (std::vector<std::string>{"b=2", "a={ 1, 2 }"}));
}

TEST_F(EntryWindow, TextPassesThroughTheWindowByteForByte)
{
    openDocument();
    // Line breaks as a string holds them after a load: CR LF.
    const std::string value = "caf\xc3\xa9 \xff\xfe bytes\tand tab\r\nnext line\r\nand \"quotes\"";
    unClass* p = cls("P");
    // The entry is built by hand. After release the unique_ptr no longer holds it, and P's
    // AddChild receives the raw pointer.
    auto made = std::make_unique<unStr>(p);
    made->Name = "s";
    made->Value = value;
    unRecord* s = made.get();
    p->AddChild(made.release());

    openForEdit(s);
    // An OK without a change must give back every byte of the value, including the tab and the CR
    // LF pairs.
    click(*NRecordForm->ButtonOk);
    // Head is the last child, which is the replacing entry.
    auto* again = static_cast<unStr*>(p->Head);
    ASSERT_EQ(again->Type, rtString);
    EXPECT_EQ(again->Name, "s");
    EXPECT_EQ(again->Value, value);

    openForCreate(p);
    NRecordForm->EditName->SetText("t");
    // Through the create path, the same bytes typed inside an array literal must reach the new
    // entry unchanged.
    NRecordForm->MemoValue->SetText("{\"\xc3\xa9\xff\"}");
    click(*NRecordForm->ButtonOk);
    EXPECT_EQ(p->Head->ValueText(), "{ \"\xc3\xa9\xff\" }");
}

TEST_F(EntryWindow, TheNameFieldTakesOnlyOneIdentifierKeyByKey)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> keys;
        const char* text;
    };
    // The cases run in order on one field, each starting from the text the previous one left. A
    // digit or blank is refused first, a blank, Enter or "$" is refused after a letter, and
    // underscore is kept.
    const Case cases[] = {
        {"digit first", [](QWidget* w) { QTest::keyClicks(w, "7"); }, ""},
        {"blank first", [](QWidget* w) { QTest::keyClicks(w, " "); }, ""},
        {"letter then digits", [](QWidget* w) { QTest::keyClicks(w, "v12"); }, "v12"},
        {"blank", [](QWidget* w) { QTest::keyClicks(w, " "); }, "v12"},
        {"enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, "v12"},
        {"dollar after a letter", [](QWidget* w) { QTest::keyClicks(w, "$"); }, "v12"},
        {"underscore", [](QWidget* w) { QTest::keyClicks(w, "_"); }, "v12_"},
        {"backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, "v12"},
        // Delete as the window system sends it, with the character 127: it deletes and is not filtered.
        {"arrows and delete", [](QWidget* w) {
             // Home then Right puts the caret after v, so the Delete below removes the 1 and
             // leaves v2.
             QTest::keyClick(w, Qt::Key_Home);
             QTest::keyClick(w, Qt::Key_Right);
             QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
             QApplication::sendEvent(w, &del);
         }, "v2"},
        {"typed where the caret stands", [](QWidget* w) {
             // Left from after v reaches the start, so the underscore goes in front.
             QTest::keyClick(w, Qt::Key_Left);
             QTest::keyClicks(w, "_");
         }, "_v2"},
    };
    start();
    NRecordForm->Show();
    NRecordForm->EditName->SetText("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.keys(qt::widgetOf(*NRecordForm->EditName));
        EXPECT_EQ(NRecordForm->EditName->Text(), c.text);
    }
    // "$" is accepted as the first character, followed by a letter, an underscore and a digit.
    NRecordForm->EditName->SetText("");
    QTest::keyClicks(qt::widgetOf(*NRecordForm->EditName), "$a_1");
    EXPECT_EQ(NRecordForm->EditName->Text(), "$a_1");
    // The value takes anything.
    QTest::keyClicks(qt::widgetOf(*NRecordForm->MemoValue), " 1 {");
    EXPECT_EQ(NRecordForm->MemoValue->Text(), " 1 {");
}

TEST_F(EntryWindow, AnOkClickedWhileADeleteRunsDoesNothing)
{
    openDocument();
    unClass* p = cls("P");
    openForCreate(p);
    NRecordForm->MemoValue->SetText("5");
    select(cls("Q"));
    // Clicked while the delete runs: by the time it is handled the window is hidden.
    postClick(qt::widgetOf(*NRecordForm->ButtonOk), QPoint(5, 5));
    // Deleting the selected class Q hides the window, so the queued OK finds it hidden and adds
    // nothing to P.
    mainWindow()->Delete1->Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(NRecordForm->Visible());
    EXPECT_EQ(children(p), (std::vector<std::string>{"p=2"}));
    EXPECT_EQ(cls("Q"), nullptr);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(EntryWindow, NoOkReachesAnEntryOrClassThatIsGone)
{
    openDocument();
    // The entry of a class inside the deleted class, as the tree's Delete removes it.
    unClass* inner = cls("Inner");
    openForEdit(entry(inner, "deep"));
    unClass* q = cls("Q");
    // The node goes first, then the class, as the tree's Delete does. Target and TargetClass must
    // drop to null even though the entry lay in Inner, below Q.
    mainWindow()->Tree->Items()->Delete(nodeOf(q));
    root()->RemoveChild(q);
    EXPECT_EQ(NRecordForm->Target, nullptr);
    EXPECT_EQ(NRecordForm->TargetClass, nullptr);
    // An OK with nothing to act on only hides the window.
    click(*NRecordForm->ButtonOk);
    EXPECT_FALSE(NRecordForm->Visible());

    // Create mode on a class deleted the same way.
    unClass* p = cls("P");
    openForCreate(p);
    mainWindow()->Tree->Items()->Delete(nodeOf(p));
    root()->RemoveChild(p);
    EXPECT_EQ(NRecordForm->Target, nullptr);
    click(*NRecordForm->ButtonOk);
    EXPECT_FALSE(NRecordForm->Visible());
    EXPECT_TRUE(boxes().empty());

    // New and Open free the whole document.
    openForEdit(entry(root(), "a"));
    dialogs.answerFile(path("new.cpp"));
    mainWindow()->New1->Click();
    EXPECT_EQ(NRecordForm->Target, nullptr);
    // Shown again by hand, so that OK runs with the Target that New cleared.
    NRecordForm->Show();
    click(*NRecordForm->ButtonOk);
    EXPECT_FALSE(NRecordForm->Visible());

    openForCreate(root());
    dialogs.answerFile(writeFile("other.cpp", kEditDocument));
    mainWindow()->MOpen->Click();
    EXPECT_EQ(NRecordForm->Target, nullptr);
    NRecordForm->Show();
    click(*NRecordForm->ButtonOk);
    EXPECT_FALSE(NRecordForm->Visible());
    // other.cpp is unchanged: the create-mode OK aimed at the old root added nothing to it.
    EXPECT_EQ(children(root()), (std::vector<std::string>{"a=1", "P", "D", "Q"}));
}

} // namespace

} // namespace vorn::test
