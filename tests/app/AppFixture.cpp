/*
 * Fixture for main-window tests. SetUp gives each test a fresh temporary folder named after the
 * process and the test, a main window from makeMainWindow, and empty reports. recordReports routes
 * the builder's progress, phase and message callbacks into the shared Reports and on to the
 * window's status. boxTexts and corpusFile read what the scripted dialogs were asked and locate
 * shared sample files.
 */
#include "AppFixture.h"
#include "Files.h"
#include "Corpus.h"

#include <fstream>

namespace vorn::test {

namespace {

void recordProgress(std::int32_t percent)
{
    // Each callback records first, then updates the window, so tests can check both.
    reports().progress.push_back(percent);
    SetProgress(percent);
}

void recordPhase(std::string text)
{
    reports().phases.push_back(text);
    SetStatusPhase(text);
}

void recordMessage(std::string text)
{
    reports().messages.push_back(text);
    SetStatusMessage(text);
}

} // namespace

Reports& reports()
{
    // A single Reports object for the whole run; SetUp clears it for each test.
    static Reports r;
    return r;
}

void FormTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test names keep parallel runs and separate tests out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("vorn-app-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    // Clears anything left by an earlier run that used the same name.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    form = makeMainWindow();
    // Cleared after the window is made, so reports sent while building it are dropped.
    reports().clear();
}

void FormTest::TearDown()
{
    form.reset();
    std::filesystem::remove_all(dir);
}

void FormTest::recordReports()
{
    builder().OnProgress = recordProgress;
    builder().OnPhase = recordPhase;
    builder().OnMessage = recordMessage;
}

std::string FormTest::writeFile(const std::string& name, std::string_view bytes) const
{
    const std::string p = path(name);
    writeBytes(p, bytes);
    return p;
}

std::vector<std::string> FormTest::boxTexts() const
{
    std::vector<std::string> texts;
    for (const auto& a : dialogs.asked())
        if (a.kind == ScriptedDialogs::Asked::Kind::MessageBox)
            texts.push_back(a.caption + "|" + a.text);
    return texts;
}

std::string corpusFile(const std::string& relative)
{
    const std::filesystem::path p = corpusDir() / relative;
    // An empty string lets a test notice that the sample file is absent.
    return std::filesystem::exists(p) ? p.string() : std::string();
}

} // namespace vorn::test
