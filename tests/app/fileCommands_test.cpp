// The File menu, the close question, the window title and Export Tree, driven through the menu items.
#include "tests/app/EditorFixture.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/Untreebuilder.h"
#include "engine/FormChoice.h"
#include "engine/unRecord.h"
#include "platform/Dialogs.h"
#include "platform/FileUtils.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/StatusBar.h"

namespace vorn::test {

namespace {

using FileCommands = EditorTest;
using CloseQuery = EditorTest;
using ExportTree = EditorTest;

// The small document as text, used both to seed files and to check that they were left unchanged.
const std::string kText = std::string(kSmallDocument);

// Shown before a command so the test can check that the command hides all three.
void showEditWindows()
{
    NClassForm->Show();
    NRecordForm->Show();
    TextForm->Show();
}

bool editWindowsHidden() { return !NClassForm->Visible() && !NRecordForm->Visible() && !TextForm->Visible(); }

// Messages are read from the status bar's second panel.
std::string statusMessage() { return mainWindow()->Stats->Panels(1)->Text(); }

TEST_F(FileCommands, OpenTitlesItsDialogWithTheMenuCaptionAndTheWindowWithTheFileName)
{
    startAndShow();
    const std::string file = writeFile("docs/a.cpp", kText);
    showEditWindows();
    dialogs.answerFile(file);
    mainWindow()->MOpen->Click();
    EXPECT_TRUE(editWindowsHidden());
    // Exactly one file dialog, an open titled with the menu item's caption, using filter 1.
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"open|" + mainWindow()->MOpen->Caption()}));
    EXPECT_EQ(dialogs.asked().front().request.filterIndex, 1);
    EXPECT_EQ(mainWindow()->Builder->FileName, file);
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [a.cpp]");
    EXPECT_EQ(Application->Title(), "Vorn [a.cpp]");

    // A cancelled open changes nothing, and the dialog still holds the last chosen name.
    dialogs.cancelFile();
    mainWindow()->MOpen->Click();
    EXPECT_EQ(mainWindow()->Builder->FileName, file);
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [a.cpp]");
    EXPECT_EQ(mainWindow()->OpenDialog->FileName(), file);
}

TEST_F(FileCommands, ACancelledOpenRightAfterStartShowsUntitled)
{
    start();
    dialogs.cancelFile();
    mainWindow()->MOpen->Click();
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [<Untitled>]");
}

TEST_F(FileCommands, AFailedOpenLeavesAnUntitledDocument)
{
    start();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    dialogs.answerFile(path("missing.cpp"));
    // Opening a missing file drops the loaded document instead of keeping it.
    mainWindow()->MOpen->Click();
    EXPECT_TRUE(mainWindow()->Builder->IsEmpty());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [<Untitled>]");
}

TEST_F(FileCommands, SaveAsPicksTheWriterByTheTargetsExtension)
{
    struct Case {
        const char* name;
        bool text;
    };
    // The extension is matched case-insensitively: .cpp, .hpp, .ext, .fsm and .sqm write text,
    // anything else binary; "dir.cpp/x" has no extension of its own, so it is binary.
    const Case cases[] = {{"out.cpp", true},  {"out.CPP", true},  {"out.hpp", true},  {"out.ext", true},
                          {"out.fsm", true},  {"out.Sqm", true},  {"out.txt", false}, {"out.bin", false},
                          {"noext", false},   {"dir.cpp/x", false}};
    start();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.name);
        // Creates dir.cpp for the last case; for plain names the parent folder already exists.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        dialogs.answerFile(target);
        mainWindow()->MSaveAs->Click();
        ASSERT_TRUE(exists(c.name));
        EXPECT_EQ(FormOfFile(target), c.text ? FileForm::Text : FileForm::Binary);
        EXPECT_EQ(mainWindow()->Builder->FileName, target);
        EXPECT_EQ(mainWindow()->Caption(), "Vorn [" + ExtractFileName(target) + "]");
    }
}

TEST_F(FileCommands, SaveAsHidesTheEditWindowsAndACancelRefreshesTheTitleOnly)
{
    start();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    // A stale caption shows that even a cancelled Save As rebuilds the title from the file name.
    mainWindow()->SetCaption("stale");
    showEditWindows();
    dialogs.cancelFile();
    mainWindow()->MSaveAs->Click();
    EXPECT_TRUE(editWindowsHidden());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [a.cpp]");
    EXPECT_EQ(fileDialogs().back(), "save|" + mainWindow()->MSaveAs->Caption());
}

TEST_F(FileCommands, SaveWritesTheCurrentFileInTheFormItsNameGives)
{
    start();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    mainWindow()->Builder->SaveBin(path("binary.cpp")); // a binary-form file under a text-form name
    ASSERT_EQ(FormOfFile(path("binary.cpp")), FileForm::Binary);
    dialogs.answerFile(path("binary.cpp"));
    mainWindow()->MOpen->Click();
    ASSERT_EQ(mainWindow()->Builder->FileName, path("binary.cpp"));
    ASSERT_FALSE(mainWindow()->Builder->IsEmpty());
    // Cleared so only dialogs opened by Save are counted below.
    dialogs.clearAsked();

    mainWindow()->MSave->Click();
    EXPECT_TRUE(fileDialogs().empty());
    // Save picks the writer from the name, so the binary file under a .cpp name comes back as
    // text, without a dialog.
    EXPECT_EQ(FormOfFile(path("binary.cpp")), FileForm::Text);
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [binary.cpp]");
}

TEST_F(FileCommands, SaveWithoutAFileRunsSaveAsTitledWithTheSaveItem)
{
    startAndShow();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    // With the file gone, Save falls back to Save As, titled with the Save item's caption.
    std::filesystem::remove(path("a.cpp")); // removed meanwhile
    dialogs.clearAsked();
    dialogs.answerFile(path("again.bin"));
    mainWindow()->MSave->Click();
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"save|" + mainWindow()->MSave->Caption()}));
    EXPECT_EQ(FormOfFile(path("again.bin")), FileForm::Binary);
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [again.bin]");

    quit();
    start();
    mainWindow()->MSave->Click(); // right after start the name is "<Untitled>"
    EXPECT_EQ(fileDialogs().back(), "save|Save");
}

TEST_F(FileCommands, AfterAFailedSaveAsTheNextSaveAsksInsteadOfOverwritingTheSource)
{
    startAndShow();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    // Renaming a class makes any overwrite of a.cpp differ from kText.
    mainWindow()->Builder->Root->GetChild(0)->Name = "Changed";
    dialogs.clearAsked();
    dialogs.answerFile(path("gone/b.cpp"));
    mainWindow()->MSaveAs->Click();
    // The failed write reports its error both in a box and on the status bar, yet the caption
    // already names b.cpp.
    EXPECT_EQ(boxes(), std::vector<std::string>{"!|Error on saving...: No such file or directory"});
    EXPECT_EQ(statusMessage(), "Error on saving...");
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [b.cpp]");

    dialogs.clearAsked();
    dialogs.cancelFile();
    mainWindow()->MSave->Click();
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"save|" + mainWindow()->MSave->Caption()}));
    // The source file stays as loaded: Save asked instead of writing it back.
    EXPECT_EQ(readFile("a.cpp"), kText);
}

TEST_F(FileCommands, NewOnAFreshNameStartsAnEmptyDocumentAndWritesNothing)
{
    start();
    showEditWindows();
    dialogs.answerFile(path("fresh.cpp"));
    mainWindow()->New1->Click();
    EXPECT_TRUE(editWindowsHidden());
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"save|New"}));
    EXPECT_TRUE(boxes().empty());
    ASSERT_NE(mainWindow()->Builder->Root, nullptr);
    // The root takes the chosen file's name, while the tree stays empty and no file is written.
    EXPECT_EQ(mainWindow()->Builder->Root->Name, "fresh.cpp");
    EXPECT_TRUE(mainWindow()->Builder->IsEmpty());
    EXPECT_FALSE(exists("fresh.cpp"));
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [fresh.cpp]");
}

TEST_F(FileCommands, NewOnAnExistingFileAsksWhetherToLoadIt)
{
    struct Case {
        const char* name;
        TMsgResult answer;
        bool loaded;
    };
    for (const Case& c : {Case{"yes loads", TMsgResult::Yes, true}, Case{"no starts empty", TMsgResult::No, false}}) {
        SCOPED_TRACE(c.name);
        startAndShow();
        dialogs.clearAsked();
        const std::string file = writeFile("exists.cpp", kText);
        dialogs.answerFile(file);
        // Yes loads the file, No starts empty; either way the name is kept and the file is left
        // unchanged.
        dialogs.answerBox(c.answer);
        mainWindow()->New1->Click();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0], "Quest|Loadthis");
        EXPECT_EQ(dialogs.asked().back().buttons, TMsgButtons::YesNo);
        EXPECT_EQ(mainWindow()->Builder->IsEmpty(), !c.loaded);
        EXPECT_EQ(mainWindow()->Builder->Root->Name, "exists.cpp");
        EXPECT_EQ(mainWindow()->Builder->FileName, file);
        EXPECT_EQ(readFile("exists.cpp"), kText);
        EXPECT_EQ(mainWindow()->Caption(), "Vorn [exists.cpp]");
        // Quit, so the next case starts from a fresh program.
        quit();
    }
}

TEST_F(FileCommands, ACancelledNewKeepsTheDocument)
{
    start();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    dialogs.cancelFile();
    mainWindow()->New1->Click();
    EXPECT_FALSE(mainWindow()->Builder->IsEmpty());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [a.cpp]");
}

TEST_F(CloseQuery, AnEmptyDocumentClosesWithoutAQuestion)
{
    startAndShow();
    dialogs.answerFile(path("only-root.cpp"));
    mainWindow()->New1->Click();
    mainWindow()->MClose->Click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(mainWindow()->Visible());
    // Closing the main window ends the application.
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(CloseQuery, TheThreeAnswers)
{
    struct Case {
        const char* name;
        TMsgResult answer;
        bool saveDialog;
        bool closes;
    };
    // Yes closes without saving, No runs Save As and then closes, Cancel keeps the window open.
    const Case cases[] = {{"yes closes unsaved", TMsgResult::Yes, false, true},
                          {"no saves first", TMsgResult::No, true, true},
                          {"cancel stays", TMsgResult::Cancel, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAndShow();
        dialogs.answerFile(writeFile("a.cpp", kText));
        mainWindow()->MOpen->Click();
        dialogs.clearAsked();
        dialogs.answerBox(c.answer);
        if (c.saveDialog)
            dialogs.answerFile(path("saved.hpp"));
        mainWindow()->MClose->Click();
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes()[0], "Quest|CloseWOSave");
        EXPECT_EQ(dialogs.asked()[0].buttons, TMsgButtons::YesNoCancel);
        // Run from the close question, Save as has no menu item to take its title from.
        EXPECT_EQ(fileDialogs(), c.saveDialog ? std::vector<std::string>{"save|"} : std::vector<std::string>{});
        EXPECT_EQ(exists("saved.hpp"), c.saveDialog);
        EXPECT_EQ(mainWindow()->Visible(), !c.closes);
        EXPECT_EQ(Application->Terminated(), c.closes);
        quit();
        // Removed so the next case's exists check starts clean.
        std::filesystem::remove(path("saved.hpp"));
    }
}

TEST_F(CloseQuery, AnsweringNoAndCancellingTheSaveStillCloses)
{
    startAndShow();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    dialogs.answerBox(TMsgResult::No);
    dialogs.cancelFile();
    // A Save As cancelled after answering No still lets the window close, and a.cpp is not
    // written.
    mainWindow()->Close();
    EXPECT_FALSE(mainWindow()->Visible());
    EXPECT_EQ(readFile("a.cpp"), kText);
}

TEST_F(CloseQuery, ASaveThatFailsKeepsTheWindowAndTheDocument)
{
    startAndShow();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    dialogs.clearAsked();
    dialogs.answerBox(TMsgResult::No);
    dialogs.answerFile(path("no-such-folder/a.cpp"));
    mainWindow()->Close();
    // A Save As that fails after No shows the question, then the error, and the window stays open.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Quest|CloseWOSave", "!|Error on saving...: No such file or directory"}));
    EXPECT_TRUE(mainWindow()->Visible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_FALSE(mainWindow()->Builder->IsEmpty());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [a.cpp]");
}

TEST_F(ExportTree, WritesTreeTxtNextToTheProgram)
{
    start();
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    mainWindow()->Exporttree1->Click();
    // Root name first, then each class on its own tab-indented line with its base after " : ",
    // every line ended by CRLF.
    EXPECT_EQ(readFile("tree.txt"), "a.cpp(5)\r\n\tX\r\n\tY : X\r\n");
    EXPECT_EQ(statusMessage(), "Tree saved to " + path("tree.txt"));
}

// Both a fresh start and a New with only a root count as empty, and no tree.txt is written.
TEST_F(ExportTree, AnEmptyProjectWritesNothing)
{
    start();
    mainWindow()->Exporttree1->Click();
    EXPECT_EQ(statusMessage(), "Project is empty");
    dialogs.answerFile(path("root.cpp"));
    mainWindow()->New1->Click();
    mainWindow()->Exporttree1->Click();
    EXPECT_EQ(statusMessage(), "Project is empty");
    EXPECT_FALSE(exists("tree.txt"));
}

TEST_F(ExportTree, AFileThatCannotBeCreatedIsShownAndSetsNoMessage)
{
    start();
    // A folder named tree.txt blocks the export from creating its file.
    std::filesystem::create_directories(dir / "tree.txt");
    dialogs.answerFile(writeFile("a.cpp", kText));
    mainWindow()->MOpen->Click();
    mainWindow()->Stats->Panels(1)->SetText("before");
    mainWindow()->Exporttree1->Click();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"exception|Cannot create file " + path("tree.txt")}));
    // The failure is shown as an exception box, and the status text stays as it was.
    EXPECT_EQ(statusMessage(), "before");
}

} // namespace

} // namespace vorn::test
