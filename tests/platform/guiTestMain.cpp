// Entry of GUI tests: a temporary home and XDG folders, the offscreen platform, the application object, a dialog
// service that never blocks; then the tests.
#include "platform/Forms.h"
#include "platform/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string home = (fs::temp_directory_path() / "vorn-gui-test-XXXXXX").string();
    if (!mkdtemp(home.data()))
        return 2;
    // Qt's dialogs and settings write below these; the user's own files stay untouched.
    setenv("HOME", home.c_str(), 1);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const fs::path dir = fs::path(home) / var;
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        setenv(var, dir.c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        vorn::TApplication application(argc, argv);
        vorn::ScriptedDialogs neverBlock;
        result = RUN_ALL_TESTS();
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    return result;
}
