// The editor shows a file read only in part without keeping its name, and warns after a text save that the
// text reader would not read back whole.
#include "tests/app/EditorFixture.h"

#include "binaryTestSupport.h"
#include "app/Untreebuilder.h"
#include "engine/unRecord.h"
#include "platform/Menus.h"
#include "platform/StatusBar.h"
#include "platform/TreeView.h"
#include "platform/ValueListEditor.h"

namespace vorn::test {

namespace {

using FileLoss = EditorTest;
using vorn::testing::Bytes;

std::string statusMessage() { return mainWindow()->Stats->Panels(1)->Text(); }

// A root holding a = 1, then an entry of an undefined kind.
std::string unknownKindFile()
{
    Bytes b;
    b.header(0).str("").cint(2).u8(beValue).u8(bvInt).str("a").u32(1).u8(9);
    return b.s;
}

TEST_F(FileLoss, APartialBinaryIsShownUntitledSoSaveAsksForAName)
{
    start();
    const std::string whole = vorn::testing::exampleFile();
    for (const std::string& bytes : {whole.substr(0, 66), unknownKindFile()}) {
        const std::string file = writeFile("part.bin", bytes);
        dialogs.clearAsked();
        dialogs.answerFile(file);
        mainWindow()->MOpen->Click();
        EXPECT_EQ(boxes(), (std::vector<std::string>{"!|Maybe wrong format(binary): only part of the file was read"}));
        ASSERT_TRUE(mainWindow()->Builder->Root);
        EXPECT_EQ(mainWindow()->Builder->Root->First()->Name, "a");
        EXPECT_EQ(statusMessage(), "Done...");
        EXPECT_EQ(mainWindow()->Builder->FileName, "<Untitled>");
        EXPECT_EQ(mainWindow()->Caption(), "Vorn [<Untitled>]");

        dialogs.clearAsked();
        dialogs.cancelFile();
        mainWindow()->MSave->Click();
        EXPECT_EQ(fileDialogs(), (std::vector<std::string>{"save|" + mainWindow()->MSave->Caption()}));
        EXPECT_EQ(readFile("part.bin"), bytes);
    }

    // A whole file keeps its name and shows no box.
    const std::string file = writeFile("whole.bin", whole);
    dialogs.clearAsked();
    dialogs.answerFile(file);
    mainWindow()->MOpen->Click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [whole.bin]");
}

TEST_F(FileLoss, ATextSaveWarnsOfWhatTheTextReaderWouldNotTakeBack)
{
    start();
    Bytes b;
    b.header(0).str("").cint(3).u8(beExtern).str("5x_22").u8(beValue).u8(bvInt).str("ok").u32(1);
    b.u8(beValue).u8(bvInt).str("a b").u32(2);
    b.setWord(12, b.here()).u32(0); // the root's end word is the count of an empty enum table
    dialogs.answerFile(writeFile("odd.bin", b.s));
    mainWindow()->MOpen->Click();
    ASSERT_TRUE(boxes().empty());

    dialogs.clearAsked();
    dialogs.answerFile(path("odd.cpp"));
    mainWindow()->MSaveAs->Click();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Not readable as text: odd.bin/5x_22/ and 1 more"}));
    EXPECT_EQ(statusMessage(), "Save done");
    EXPECT_TRUE(exists("odd.cpp")) << "written all the same";
    EXPECT_EQ(mainWindow()->Caption(), "Vorn [odd.cpp]");

    // The binary form holds those names: no warning.
    dialogs.clearAsked();
    dialogs.answerFile(path("odd2.bin"));
    mainWindow()->MSaveAs->Click();
    EXPECT_TRUE(boxes().empty());

    // Nor for a document the text reader reads back, enum page included.
    dialogs.answerFile(writeFile("fine.cpp", kSmallDocument));
    mainWindow()->MOpen->Click();
    mainWindow()->ValueListEditor->Add("RED=1");
    dialogs.clearAsked();
    dialogs.answerFile(path("fine2.cpp"));
    mainWindow()->MSaveAs->Click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(statusMessage(), "Save done");

    mainWindow()->ValueListEditor->Add("two words=2");
    dialogs.answerFile(path("fine3.cpp"));
    mainWindow()->MSaveAs->Click();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Warning|Not readable as text: enum two words"}));
}

} // namespace

} // namespace vorn::test
