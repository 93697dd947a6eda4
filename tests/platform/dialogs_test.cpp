// File dialogs through the scripted service, the library's filter strings, and the clipboard.
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/qt/QtDialogs.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Pairs of description and pattern are separated by '|', and the patterns within a pair by ';'.
// There are three pairs, so there are three Qt name filters below.
const char* const kFilter = "Readable (cpp,hpp,ext,sqm,fsm)|*.cpp;*.hpp;*.ext;*.fsm;*.sqm|Binary (bin,rvmat,bisurf,sqc,sav,"
                            "ArmASave)|*.bin;*.rvmat;*.bisurf;*.sqc;*.sav;*.ArmASave|All|*.*";

TEST(FileDialog, AsksWithItsSettingsAndKeepsThePickedNameForNextTime)
{
    ScriptedDialogs dialogs;
    TOpenDialog open(nullptr);
    open.SetTitle("Open");
    open.SetFilter(kFilter);
    open.SetInitialDir("/data/configs");
    // answerFile scripts the result of the next Execute: it returns true and FileName takes the
    // scripted name.
    dialogs.answerFile("/data/configs/a.cpp");
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "/data/configs/a.cpp");
    // A cancelled Execute returns false and keeps the name picked before.
    dialogs.cancelFile();
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), "/data/configs/a.cpp");

    ASSERT_EQ(dialogs.asked().size(), 2u);
    const FileDialogRequest& first = dialogs.asked()[0].request;
    EXPECT_EQ(dialogs.asked()[0].kind, ScriptedDialogs::Asked::Kind::OpenDialog);
    EXPECT_FALSE(first.save);
    EXPECT_EQ(first.title, "Open");
    EXPECT_EQ(first.filter, kFilter);
    // Filter indices start at 1, the first pair of the filter string.
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(first.initialDir, "/data/configs");
    EXPECT_EQ(first.fileName, "");
    // The second request opens at the name picked by the first.
    EXPECT_EQ(dialogs.asked()[1].request.fileName, "/data/configs/a.cpp");

    TSaveDialog save(nullptr);
    // With nothing scripted, the service cancels.
    EXPECT_FALSE(save.Execute()); // unscripted: cancelled
    EXPECT_EQ(dialogs.asked()[2].kind, ScriptedDialogs::Asked::Kind::SaveDialog);
    EXPECT_TRUE(dialogs.asked()[2].request.save);
    EXPECT_EQ(dialogs.asked()[2].request.title, "");
    // The second argument is the filter index the answer picks, which FilterIndex reports after
    // Execute.
    dialogs.answerFile("/tmp/out.bin", 2);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FilterIndex(), 2);
}

TEST(FileDialog, ScriptedServiceIsInstalledForItsLifetime)
{
    // Each ScriptedDialogs installs itself while it exists and, when destroyed, puts back the
    // service that was current before it, so nested ones unwind in order.
    DialogService* before = &dialogService();
    {
        ScriptedDialogs outer;
        EXPECT_EQ(&dialogService(), &outer);
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&dialogService(), &inner);
        }
        EXPECT_EQ(&dialogService(), &outer);
    }
    EXPECT_EQ(&dialogService(), before);
}

TEST(FileDialog, FilterEntriesBecomeQtNameFilters)
{
    const QStringList filters = qt::nameFilters(kFilter);
    ASSERT_EQ(filters.size(), 3);
    // The patterns of a pair are joined with spaces, in parentheses after the description.
    EXPECT_EQ(filters[0], QStringLiteral("Readable (cpp,hpp,ext,sqm,fsm) (*.cpp *.hpp *.ext *.fsm *.sqm)"));
    EXPECT_EQ(filters[2], QStringLiteral("All (*.*)"));
    // An empty filter string gives no entries.
    EXPECT_TRUE(qt::nameFilters("").isEmpty());
}

TEST(Clipboard, HoldsPlainTextByteForByte)
{
    // Both a lone byte above 127 and a UTF-8 pair come back unchanged.
    Clipboard()->SetAsText("config.cpp/CfgA/B/");
    EXPECT_EQ(Clipboard()->AsText(), "config.cpp/CfgA/B/");
    Clipboard()->SetAsText("caf\xE9/\xC3\xA4/");
    EXPECT_EQ(Clipboard()->AsText(), "caf\xE9/\xC3\xA4/");
}

} // namespace
} // namespace vorn
