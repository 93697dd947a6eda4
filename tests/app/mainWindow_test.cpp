// Program start and the main window: the windows, their layout, the first showing, the grid columns and config.ini.
#include "tests/app/EditorFixture.h"

#include "app/About.h"
#include "app/AboutPicture.h"
#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/SearchWnd.h"
#include "app/Untreebuilder.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/PageControl.h"
#include "platform/TreeView.h"

#include <filesystem>

namespace vorn::test {

namespace {

using MainWindow = EditorTest;
using Settings = EditorTest;

// The items of a menu as "name=caption", separators included.
std::vector<std::string> items(const TMenuItem* parent)
{
    // A separator shows as its own name with the caption "-".
    std::vector<std::string> out;
    for (int i = 0; i < parent->Count(); ++i)
        out.push_back(parent->Items(i)->Name() + "=" + parent->Items(i)->Caption());
    return out;
}

// Before any showing, the start creates the main window and five others. The main window is the
// application's main form, opens on the enum page with an empty untitled document, and its first
// two grid columns are 100 and 35 wide.
TEST_F(MainWindow, StartsWithSixWindowsTheMainOneFirstOnTheEnumPage)
{
    start();
    EXPECT_EQ(Application->MainForm(), mainWindow());
    EXPECT_NE(NClassForm, nullptr);
    EXPECT_NE(NRecordForm, nullptr);
    EXPECT_NE(AboutBox, nullptr);
    EXPECT_NE(TextForm, nullptr);
    EXPECT_NE(SearchForm, nullptr);
    EXPECT_EQ(mainWindow()->Pages->ActivePage(), mainWindow()->TabSheet2.get());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn");
    EXPECT_EQ(mainWindow()->Builder->FileName, "<Untitled>");
    EXPECT_TRUE(mainWindow()->Builder->IsEmpty());
    EXPECT_EQ(mainWindow()->Grid->ColWidths(0), 100);
    EXPECT_EQ(mainWindow()->Grid->ColWidths(1), 35);

    show();
    EXPECT_TRUE(mainWindow()->Visible());
    // Cast to TForm* so the initializer list has one element type.
    for (TForm* other : {static_cast<TForm*>(NClassForm), static_cast<TForm*>(NRecordForm),
                         static_cast<TForm*>(AboutBox), static_cast<TForm*>(TextForm),
                         static_cast<TForm*>(SearchForm)})
        EXPECT_FALSE(other->Visible());
    EXPECT_EQ(mainWindow()->Pages->ActivePage(), mainWindow()->TabSheet2.get());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn");
}

// These are design texts: the tests using start() alone expect no language relabelling yet.
// Options and Search start disabled, and the Open and Save dialogs share one filter.
TEST_F(MainWindow, MenusCarryTheirDesignNamesCaptionsKeysAndStates)
{
    start();
    EXPECT_EQ(items(mainWindow()->Menu->Items()),
              (std::vector<std::string>{"MFile=File", "Search1=Search", "LanguageChoose=Language",
                                        "Templates=Templates", "Tools=Tools", "About1=About"}));
    EXPECT_EQ(items(mainWindow()->MFile), (std::vector<std::string>{"New1=New", "MOpen=Open", "MSave=Save",
                                                              "MSaveAs=Save as", "N1=-", "MOptions=Prefences",
                                                              "N2=-", "MClose=Close"}));
    EXPECT_EQ(items(mainWindow()->Tools), (std::vector<std::string>{"Exporttree1=Export Tree"}));
    EXPECT_EQ(items(mainWindow()->PopupTree->Items()),
              (std::vector<std::string>{"NewClass1=New Class", "Property1=Property", "N3=-", "CopyPath1=Copy Path",
                                        "Copy1=Copy", "Paste1=Paste", "Cut1=Cut", "N4=-", "Delete1=Delete", "N7=-"}));
    EXPECT_EQ(items(mainWindow()->PopupGrid->Items()),
              (std::vector<std::string>{"Edit2=Edit", "Insert1=New", "N6=-", "Editastext1=Edit as text", "N5=-",
                                        "Delete2=Delete"}));
    EXPECT_EQ(mainWindow()->MOpen->ShortCut(), "Ctrl+O");
    EXPECT_EQ(mainWindow()->MSave->ShortCut(), "Ctrl+S");
    EXPECT_FALSE(mainWindow()->MOptions->Enabled());
    EXPECT_FALSE(mainWindow()->Search1->Enabled());
    EXPECT_TRUE(mainWindow()->MOpen->Enabled());
    EXPECT_EQ(mainWindow()->Tree->PopupMenu(), mainWindow()->PopupTree.get());
    EXPECT_EQ(mainWindow()->Grid->PopupMenu(), mainWindow()->PopupGrid.get());

    const std::string filter = "Readable (cpp,hpp,ext,sqm,fsm)|*.cpp;*.hpp;*.ext;*.fsm;*.sqm|"
                               "Binary (bin,rvmat,bisurf,sqc,sav,ArmASave)|*.bin;*.rvmat;*.bisurf;*.sqc;*.sav;"
                               "*.ArmASave|All|*.*";
    EXPECT_EQ(mainWindow()->OpenDialog->Filter(), filter);
    EXPECT_EQ(mainWindow()->SaveDialog->Filter(), filter);
}

// Each window shows its layout texts, some of which differ from the language keys, such as
// "IsVirtual" and "TabEnums".
TEST_F(MainWindow, SecondaryWindowsShowTheirLayoutTextsUntilTheLanguageIsApplied)
{
    std::filesystem::remove_all(dir / "Lang"); // the first lookup fails, so nothing is relabelled
    startAndShow();
    EXPECT_EQ(NClassForm->Caption(), "Class");
    EXPECT_EQ(NClassForm->Label1->Caption(), "Name");
    EXPECT_EQ(NClassForm->Label2->Caption(), "Inherits");
    EXPECT_EQ(NClassForm->CheckBox1->Caption(), "IsVirtual");
    EXPECT_EQ(NClassForm->ButtonOk->Caption(), "OK");
    EXPECT_EQ(NRecordForm->Caption(), "NRecordForm");
    EXPECT_EQ(NRecordForm->Label1->Caption(), "Name");
    EXPECT_EQ(NRecordForm->Label2->Caption(), "Value");
    EXPECT_EQ(TextForm->Caption(), "Text");
    EXPECT_EQ(SearchForm->Caption(), "SearchForm");
    EXPECT_EQ(SearchForm->GroupBox1->Caption(), "SearchOptions");
    EXPECT_EQ(SearchForm->Label1->Caption(), "Search this");
    EXPECT_EQ(SearchForm->CheckBox1->Caption(), "Class name");
    EXPECT_EQ(SearchForm->CheckBox2->Caption(), "Record name");
    EXPECT_EQ(SearchForm->SpeedButton1->Caption(), "Search");
    EXPECT_EQ(SearchForm->SpeedButton2->Caption(), "Next");
    EXPECT_EQ(mainWindow()->TabSheet1->Caption(), "TabMain");
    EXPECT_EQ(mainWindow()->TabSheet2->Caption(), "TabEnums");
    EXPECT_EQ(AboutBox->Caption(), "About");
    // The size of the About picture as laid out.
    EXPECT_EQ(AboutBox->ProgramIcon->Width(), 421);
    EXPECT_EQ(AboutBox->ProgramIcon->Height(), 381);
    EXPECT_TRUE(AboutBox->ProgramIcon->LoadFromData(AboutPictureData())); // the built-in bytes are a picture
}

// The language pass runs only on the first showing. The removed file is not written again and no
// second set of language items is added.
TEST_F(MainWindow, ASecondShowingNeitherRelabelsNorBuildsASecondLanguageMenu)
{
    startAndShow();
    ASSERT_TRUE(mainWindow()->FormShown);
    const int languages = mainWindow()->LanguageChoose->Count();
    EXPECT_EQ(languages, 1);
    std::filesystem::remove(dir / "Lang" / "english.lng");
    mainWindow()->Hide();
    mainWindow()->Show();
    EXPECT_FALSE(exists("Lang/english.lng"));
    EXPECT_EQ(mainWindow()->LanguageChoose->Count(), languages);
}

// After the resize handler, the value column is ClientWidth - 100 - 35 - 2 when that rest is at
// least 50, and 48 otherwise. A 500-wide client gives 365 - 2 = 363. A first column of 5000 makes
// the rest negative, which gives 48.
TEST_F(MainWindow, ValueColumnTakesTheRestOfTheGridButNeverLessThan48)
{
    startAndShow();
    mainWindow()->OnResize(mainWindow());
    const int rest = mainWindow()->Grid->ClientWidth() - 100 - 35;
    // The window's own size may leave less than 50, in which case only the second half of the test
    // checks anything.
    if (rest >= 50) {
        EXPECT_EQ(mainWindow()->Grid->ColWidths(2), rest - 2);
    }

    mainWindow()->Grid->SetColWidths(0, 5000);
    mainWindow()->OnResize(mainWindow());
    EXPECT_EQ(mainWindow()->Grid->ColWidths(2), 48);
}

// With no config.ini, the language is english and the Open dialog has no start folder. On exit the
// file is created with the Language section before Work.
TEST_F(Settings, FirstRunUsesTheDefaultsAndCreatesConfigIniOnExit)
{
    start();
    EXPECT_EQ(mainWindow()->CurrentLanguage, "english");
    EXPECT_EQ(mainWindow()->OpenDialog->InitialDir(), "");
    quit();
    EXPECT_EQ(readFile("config.ini"), "[Language]\r\nLanguage=english\r\n[Work]\r\nLastDir=\r\n");
}

// Stored values are used at start. On exit the sections keep their order, an unknown section
// survives, and LastDir becomes the folder of the file picked in this run.
TEST_F(Settings, StoredLanguageAndFolderAreUsedAndTheFolderIsReplacedByThisRunsPick)
{
    writeFile("config.ini", "[Language]\r\nLanguage=german\r\n[Work]\r\nLastDir=/old/place\r\n[Other]\r\nkeep=1\r\n");
    start();
    EXPECT_EQ(mainWindow()->CurrentLanguage, "german");
    EXPECT_EQ(mainWindow()->OpenDialog->InitialDir(), "/old/place");

    const std::string picked = writeFile("docs/a.cpp", kSmallDocument);
    dialogs.answerFile(picked);
    mainWindow()->MOpen->Click();
    dialogs.cancelFile(); // a cancelled Open keeps the pick
    mainWindow()->MOpen->Click();
    quit();
    EXPECT_EQ(readFile("config.ini"), "[Language]\r\nLanguage=german\r\n[Work]\r\nLastDir=" + path("docs") +
                                          "\r\n[Other]\r\nkeep=1\r\n");
}

// With no pick in this run, LastDir is written empty. The missing Language section is appended
// after the sections the file already had.
TEST_F(Settings, ARunWithoutAPickInTheOpenDialogForgetsTheStoredFolder)
{
    writeFile("config.ini", "[Work]\r\nLastDir=/old/place\r\n");
    start();
    dialogs.cancelFile();
    mainWindow()->MOpen->Click();
    quit();
    EXPECT_EQ(readFile("config.ini"), "[Work]\r\nLastDir=\r\n[Language]\r\nLanguage=english\r\n");
}

// The write failure at exit is shown as a box, and the program still ends, leaving no main window.
TEST_F(Settings, AnUnwritableConfigIniIsReportedAndTheProgramStillEnds)
{
    // A folder in its place cannot be opened for writing, not even by root.
    std::filesystem::create_directories(dir / "config.ini");
    start();
    EXPECT_EQ(mainWindow()->CurrentLanguage, "english");
    quit();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"exception|Unable to write to " + path("config.ini")}));
    EXPECT_EQ(mainWindow(), nullptr);
}

} // namespace

} // namespace vorn::test
