/*
 * Fixture that runs the editor in a scratch program folder. SetUp makes a per-test folder with a
 * Lang subfolder and sets it as the program folder. start creates the windows, show shows the main
 * one, and quit destroys them. TearDown quits before resetting the program folder and deleting the
 * folder, and boxes and fileDialogs turn the scripted dialogs' record into strings.
 */
#include "tests/app/EditorFixture.h"
#include "Files.h"

#include "app/ProgramFolder.h"
#include "app/Program.h"
#include "platform/Forms.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vorn::test {

void EditorTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("vorn-editor-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Lang");
    // Set before start, so everything the windows read and write goes to this folder.
    setProgramFolder(dir.string());
}

void EditorTest::TearDown()
{
    // Quitting first lets the main window write config.ini while the folder is still the program
    // folder; the folder is deleted only after that.
    quit();
    setProgramFolder("");
    std::filesystem::remove_all(dir);
}

void EditorTest::start()
{
    Application->SetTitle("Vorn");
    createWindows(*Application);
    // The flag makes quit do nothing when the windows were never created, and when a test already
    // quit before TearDown.
    m_started = true;
}

void EditorTest::show() { mainWindow()->Show(); }

void EditorTest::startAndShow()
{
    start();
    show();
}

void EditorTest::quit()
{
    if (!m_started)
        return;
    m_started = false;
    Application->DestroyForms();
}

std::string EditorTest::writeFile(const std::string& relative, std::string_view bytes) const
{
    const std::filesystem::path p = dir / relative;
    // Creates missing subfolders, so a name such as "Lang/english.lng" works.
    std::filesystem::create_directories(p.parent_path());
    writeBytes(p, bytes);
    return p.string();
}

std::string EditorTest::readFile(const std::string& relative) const
{
    return readBytes(dir / relative);
}

std::vector<std::string> EditorTest::boxes() const
{
    std::vector<std::string> texts;
    for (const auto& asked : dialogs.asked()) {
        // File dialogs are left out here and reported by fileDialogs.
        if (asked.kind == ScriptedDialogs::Asked::Kind::MessageBox)
            texts.push_back(asked.caption + "|" + asked.text);
        else if (asked.kind == ScriptedDialogs::Asked::Kind::Exception)
            texts.push_back("exception|" + asked.text);
    }
    return texts;
}

std::vector<std::string> EditorTest::fileDialogs() const
{
    std::vector<std::string> titles;
    for (const auto& asked : dialogs.asked()) {
        if (asked.kind == ScriptedDialogs::Asked::Kind::OpenDialog)
            titles.push_back("open|" + asked.request.title);
        else if (asked.kind == ScriptedDialogs::Asked::Kind::SaveDialog)
            titles.push_back("save|" + asked.request.title);
    }
    return titles;
}

} // namespace vorn::test
