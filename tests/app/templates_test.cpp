// The Templates menu: one item per file of Templates/, and a click that starts an untitled document from it.
#include "tests/app/EditorFixture.h"

#include "app/ClassForm.h"
#include "app/EditTextForm.h"
#include "app/RecordForm.h"
#include "app/Untreebuilder.h"
#include "engine/LoadResult.h"
#include "engine/Uncpppars.h"
#include "engine/unRecord.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/ValueListEditor.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vorn::test {

namespace {

using TemplatesMenu = EditorTest;

// Collects every caption of the Templates menu.
std::vector<std::string> templateItems()
{
    std::vector<std::string> out;
    for (int i = 0; i < mainWindow()->Templates->Count(); ++i)
        out.push_back(mainWindow()->Templates->Items(i)->Caption());
    std::sort(out.begin(), out.end()); // the folder's order is the file system's
    return out;
}

// Returns the first item with this caption, or null when there is none.
TMenuItem* templateItem(const std::string& caption)
{
    for (int i = 0; i < mainWindow()->Templates->Count(); ++i)
        if (mainWindow()->Templates->Items(i)->Caption() == caption)
            return mainWindow()->Templates->Items(i);
    return nullptr;
}

TEST_F(TemplatesMenu, OneItemPerTxtFileWithTheTemplatesPrefixSkipped)
{
    // Templates.txt and TemplatesOld.txt get no item, while templatesNew, differing in case, keeps
    // one. Upper.TXT counts, while notes.cpp and the folder named folder.txt below give no item.
    for (const char* name : {"Weapon.txt", "Templates.txt", "TemplatesOld.txt", "templatesNew.txt", "Upper.TXT",
                             "notes.cpp", "with blank.txt", "dotted.name.txt"})
        writeFile(std::string("Templates/") + name, "a = 1;\r\n");
    std::filesystem::create_directories(dir / "Templates" / "folder.txt");
    startAndShow();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(templateItems(),
              (std::vector<std::string>{"Upper", "Weapon", "dotted.name", "templatesNew", "with blank"}));
    // The item's name is "Templa_" followed by the file's base name.
    EXPECT_EQ(templateItem("Weapon")->Name(), "Templa_Weapon");
    EXPECT_FALSE(templateItem("Weapon")->Checked());
    EXPECT_EQ(mainWindow()->Templates->Caption(), "Templates"); // the title is translated, the items are not
    EXPECT_EQ(templateItem("with blank")->Caption(), "with blank");
}

TEST_F(TemplatesMenu, NoFolderGivesAnEmptyMenu)
{
    startAndShow();
    EXPECT_EQ(mainWindow()->Templates->Count(), 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TemplatesMenu, OnAnEmptyDocumentTheTemplateLoadsWithoutAQuestionAsAnUntitledDocument)
{
    writeFile("Templates/Small.txt", kSmallDocument);
    startAndShow();
    dialogs.answerFile(path("root.cpp"));
    // New with root.cpp leaves a document holding only its root.
    mainWindow()->New1->Click(); // the root alone counts as empty
    NClassForm->Show();
    NRecordForm->Show();
    TextForm->Show();
    dialogs.clearAsked();
    // Over an empty document the template loads without a box and hides all three edit windows.
    templateItem("Small")->Click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(NClassForm->Visible() || NRecordForm->Visible() || TextForm->Visible());
    ASSERT_NE(mainWindow()->Builder->Root, nullptr);
    EXPECT_EQ(mainWindow()->Builder->Root->Name, "Small.txt");
    EXPECT_EQ(mainWindow()->Builder->Root->GetSize(), 5);
    EXPECT_EQ(mainWindow()->Builder->FileName, "<Untitled>");
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [<Untitled>]");

    dialogs.cancelFile();
    // With no file name, Save asks for one; cancelFile makes that dialog cancel.
    mainWindow()->MSave->Click(); // no file: Save asks for a name
    EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"save|" + mainWindow()->MSave->Caption()}));
}

TEST_F(TemplatesMenu, OverADocumentItAsksFirst)
{
    struct Case {
        const char* name;
        TMsgResult answer;
        bool replaced;
    };
    // Yes replaces the document and closes its windows; No keeps the document, its file name and
    // the open class window.
    for (const Case& c : {Case{"yes replaces", TMsgResult::Yes, true}, Case{"no keeps", TMsgResult::No, false}}) {
        SCOPED_TRACE(c.name);
        writeFile("Templates/Small.txt", "t = 2;\r\n");
        startAndShow();
        const std::string doc = writeFile("doc.cpp", kSmallDocument);
        dialogs.answerFile(doc);
        mainWindow()->MOpen->Click();
        NClassForm->Show();
        dialogs.clearAsked();
        dialogs.answerBox(c.answer);
        templateItem("Small")->Click();
        ASSERT_EQ(boxes(), (std::vector<std::string>{"Quest|Destroy"}));
        EXPECT_EQ(dialogs.asked()[0].buttons, TMsgButtons::YesNo);
        EXPECT_EQ(mainWindow()->Builder->Root->Name, c.replaced ? "Small.txt" : "doc.cpp");
        EXPECT_EQ(mainWindow()->Builder->FileName, c.replaced ? "<Untitled>" : doc);
        EXPECT_EQ(mainWindow()->Caption(), c.replaced ? "Vorn [<Untitled>]" : "Vorn [doc.cpp]");
        EXPECT_EQ(NClassForm->Visible(), !c.replaced);
        // quit ends the run so the next round starts fresh with startAndShow.
        quit();
    }
}

TEST_F(TemplatesMenu, ARemovedTemplateDoesNothing)
{
    writeFile("Templates/Gone.txt", kSmallDocument);
    startAndShow();
    // The file is removed after the menu was built; the click then shows no box and leaves the
    // caption and the empty document.
    std::filesystem::remove(dir / "Templates" / "Gone.txt");
    mainWindow()->SetCaption("unchanged");
    templateItem("Gone")->Click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(mainWindow()->Builder->Root, nullptr);
    EXPECT_EQ(mainWindow()->Caption(), "unchanged");
}

TEST_F(TemplatesMenu, ABinaryTemplateLoadsWithItsEnumsDespiteItsName)
{
    std::filesystem::create_directories(dir / "Templates");
    start();
    dialogs.answerFile(writeFile("doc.cpp", kSmallDocument));
    mainWindow()->MOpen->Click();
    mainWindow()->ValueListEditor->Add("ALPHA=7");
    // Saved with SaveBin under a .txt name, together with the enum ALPHA=7 from the value list
    // editor.
    mainWindow()->Builder->SaveBin(path("Templates/Bin.txt"));
    quit();

    // A restart builds the menu again, now with Bin in it.
    startAndShow();
    ASSERT_NE(templateItem("Bin"), nullptr);
    templateItem("Bin")->Click();
    ASSERT_NE(mainWindow()->Builder->Root, nullptr);
    EXPECT_EQ(mainWindow()->Builder->Root->GetSize(), 5);
    EXPECT_EQ(mainWindow()->ValueListEditor->Cells(0, 1), "ALPHA");
    EXPECT_EQ(mainWindow()->ValueListEditor->Cells(1, 1), "7");
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [<Untitled>]");
}

TEST_F(TemplatesMenu, TheShippedTemplatesAreValidTextFiles)
{
    // Every file in the shipped Templates folder must load with ErrorLine 0 and hold more than its
    // root. The count ties the test to exactly two files.
    const std::filesystem::path shipped = std::filesystem::path(VORN_RESOURCES_DIR) / "Templates";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        SCOPED_TRACE(entry.path().filename().string());
        cppParser reader;
        const LoadResult loaded = reader.LoadDocument(entry.path().string());
        const unClass* root = loaded.Root.get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(reader.ErrorLine, 0) << reader.ErrorLog;
        EXPECT_GT(root->GetSize(), 1);
        ++count;
    }
    EXPECT_EQ(count, 2);
}

} // namespace

} // namespace vorn::test
