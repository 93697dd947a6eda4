// Test support: a main window with its controller made as the program makes them, over scripted dialogs and a
// fresh temporary folder; the application object comes from vorn::gui_test_main.
#pragma once

#include "app/MainWindowLinks.h"
#include "app/MainWindowView.h"
#include "app/Untreebuilder.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

// What the controller reported, in order; filled by the recording callbacks, which also update the window.
struct Reports {
    std::vector<std::string> messages;
    std::vector<std::string> phases;
    std::vector<std::int32_t> progress;
    void clear() { *this = Reports{}; }
};
Reports& reports();

class FormTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    unTreeBuilder& builder() { return *form->Builder; }
    // Puts the controller's phase, message and progress callbacks through reports().
    void recordReports();
    // Writes a file into the test's folder and returns its path.
    std::string writeFile(const std::string& name, std::string_view bytes) const;
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The message boxes asked so far, as text.
    std::vector<std::string> boxTexts() const;

    ScriptedDialogs dialogs;
    std::filesystem::path dir;
    std::unique_ptr<MainWindowView> form;
};

// A file of the shared sample files; "" when it is not there.
std::string corpusFile(const std::string& relative);

// The binary form's 12-byte signature.
inline const std::string kBinarySignature("\x00\x72\x61\x50\x00\x00\x00\x00\x08\x00\x00\x00", 12);

} // namespace vorn::test
