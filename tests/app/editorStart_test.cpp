// The editor program itself, killed at each step of its start: the language file it fills is
// never left half-written.
#include "Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vorn::test::readBytes;

namespace {

// Every line a section or a key, every line ended: what a complete write leaves.
bool wholeIniText(const std::string& text)
{
    if (text.empty() || text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        return false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        const bool section = line.size() > 2 && line.front() == '[' && line.back() == ']';
        if (!section && line.find('=') == std::string::npos)
            return false;
        start = end + 2;
    }
    return true;
}

// Changes with every write, whether the file is replaced or rewritten in place.
std::string stamp(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return {};
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

std::size_t keyLines(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1))
        ++n;
    return n;
}

// The first start asks for this many texts.
constexpr std::size_t kStartKeys = 44;

} // namespace

TEST(EditorStart, AKillAtAnyWriteOfTheLanguageFileLeavesItWhole)
{
    const fs::path dir = fs::temp_directory_path() / ("vorn-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Lang");
    // The program keeps its files next to itself, so it runs from a copy in a scratch folder, with its library.
    const fs::path program = dir / "vorn";
    fs::copy_file(VORN_EDITOR, program);
    fs::copy_file(VORN_EDITOR_LIBRARY, dir / fs::path(VORN_EDITOR_LIBRARY).filename());

    // Kill the k-th run right after it has written the language file k times (or when its start is over).
    for (int writes = 1; writes <= 12; ++writes) {
        SCOPED_TRACE(writes);
        fs::remove(dir / "Lang" / "english.lng");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            std::freopen("/dev/null", "w", stderr);
            ::execl(program.c_str(), "vorn", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int seen = 0;
        std::string last;
        int status = 0;
        bool exited = false;
        while (seen < writes) {
            const std::string now = stamp(dir / "Lang" / "english.lng");
            if (!now.empty() && now != last) {
                ++seen;
                last = now;
                if (keyLines(readBytes(dir / "Lang" / "english.lng")) >= kStartKeys)
                    break;
            }
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
        }
        if (!exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(wholeIniText(readBytes(dir / "Lang" / "english.lng")));
        for (const auto& e : fs::directory_iterator(dir / "Lang"))
            EXPECT_EQ(e.path().filename(), "english.lng");
    }
    fs::remove_all(dir);
}
