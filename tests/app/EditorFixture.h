// Test support: the editor started as the program starts it, in a scratch program folder, over scripted dialogs.
#pragma once

#include "app/MainWindowLinks.h"
#include "app/MainWindowView.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the six windows as the program entry does (FormCreate included).
    void start();
    // Shows the main window, which applies the language at the first showing.
    void show();
    // start() and show().
    void startAndShow();
    // Destroys the windows as the end of the program does; the main window writes config.ini.
    void quit();

    // A file of the program folder (or below it), written or read whole.
    std::string path(const std::string& relative) const { return (dir / relative).string(); }
    std::string writeFile(const std::string& relative, std::string_view bytes) const;
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const { return std::filesystem::exists(dir / relative); }

    // Box texts as "caption|text", exceptions as "exception|message", in order.
    std::vector<std::string> boxes() const;
    // The titles of the file dialogs run so far, as "open|title" or "save|title".
    std::vector<std::string> fileDialogs() const;

    ScriptedDialogs dialogs;
    std::filesystem::path dir;

private:
    bool m_started = false;
};

// A small text-form document: two classes below the root and one entry.
inline constexpr std::string_view kSmallDocument = "a = 1;\r\nclass X {};\r\nclass Y : X { b = \"t\"; };\r\n";

} // namespace vorn::test
