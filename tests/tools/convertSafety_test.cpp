// The converter under real faults: killed while writing, past a file-size limit, short of memory,
// and as an ordinary user facing write-protected files and folders.
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Owner id for the files and folders that the cases call the user's own. The converter itself runs
// as the user nobody through runuser.
constexpr uid_t kNobody = 65534;

using Outcome = vorn::testing::ConvertOutcome;

// Unlike the base fixture, run here takes the prefix first and full input and output paths, as put
// and bigInput return them.
class ConvertSafety : public vorn::testing::ConvertFixture {
protected:
    void SetUp() override
    {
        ConvertFixture::SetUp();
        // Opening the scratch folder to 0755 lets a converter started as another user pass into it
        // and read in.cpp, which the permission cases depend on.
        fs::permissions(m_dir, fs::perms(0755));
    }
    Outcome run(const std::string& prefix, const std::string& in, const std::string& out) const
    {
        return ConvertFixture::run("convert " + q(in) + " " + q(out), prefix);
    }
    // Lists only the folder's direct entries, by file name, so that any leftover temporary file
    // beside the output shows up in the comparisons.
    static std::set<std::string> names(const fs::path& dir)
    {
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(dir))
            found.insert(e.path().filename().string());
        return found;
    }
    // A text file of some tens of megabytes, so that a save takes a while and memory runs short.
    std::string bigInput() const
    {
        std::string text = "class Big {\r\n";
        // 300000 lines, each a class with a nested array; put returns the full path of big.cpp.
        for (int i = 0; i < 300000; ++i)
            text += "  class C" + std::to_string(i) + " { a=" + std::to_string(i) +
                    "; b=1.5; s=\"text\"; arr[]={1,2,{3,\"x\"}}; };\r\n";
        text += "};\r\n";
        return put("big.cpp", text);
    }

};

// Whether pid holds an open file in dir that it has begun to write.
bool writingInto(pid_t pid, const std::string& dir)
{
    // Each entry under /proc/PID/fd is a symbolic link to a file the process holds open.
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    // Errors are collected, not thrown. A converter that has already exited just yields an empty
    // listing, and the function returns false.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fds, ec)) {
        const std::string target = fs::read_symlink(e.path(), ec).string();
        // The prefix test keeps only files inside dir. The input is skipped because reading it
        // also moves its position past zero.
        if (ec || target.rfind(dir + "/", 0) != 0 || target.find("big.cpp") != std::string::npos)
            continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + e.path().filename().string());
        std::string key;
        long long pos = 0;
        // The fdinfo entry holds "pos:" followed by the file offset. With the input excluded, a
        // positive offset means the output, or a file beside it, already has bytes in it.
        while (info >> key)
            if (key == "pos:" && info >> pos && pos > 0)
                return true;
    }
    return false;
}

} // namespace

TEST_F(ConvertSafety, KilledWhileWritingLeavesTheOldOutputAndNothingElse)
{
    const std::string in = bigInput();
    const std::string out = put("out.bin", "old output");
    bool caught = false;
    // Up to five tries, because a run can finish before the polling catches it writing.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child execs the converter directly, so pid is the converter itself and not a shell.
        // _Exit(127) leaves at once if exec fails.
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            ::execl(VORN_CONVERT, "vorn-convert", "convert", in.c_str(), out.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        int status = 0;
        for (;;) {
            if (writingInto(pid, m_dir.string())) {
                ::kill(pid, SIGKILL);
                caught = true;
                break;
            }
            // WNOHANG reaps a child that has already finished without blocking the loop.
            if (::waitpid(pid, &status, WNOHANG) == pid)
                break; // finished before it was caught; the next attempt starts over
            ::usleep(100);
        }
        // Waiting here reaps the killed process and confirms that a signal ended it.
        if (caught) {
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            // A finished run has replaced out.bin, so the old content is restored before the next
            // try.
            put("out.bin", "old output");
        }
    }
    ASSERT_TRUE(caught) << "the converter was never seen writing its output";
    EXPECT_EQ(get(out), "old output");
    // Exactly the two starting files remain, so the killed save left no partial or temporary file.
    EXPECT_EQ(names(m_dir), (std::set<std::string>{"big.cpp", "out.bin"}));
}

TEST_F(ConvertSafety, AFileSizeLimitFailsTheSaveWithStatusTwo)
{
    const std::string in = bigInput();
    for (const char* target : {"out.bin", "out.cpp"}) {
        SCOPED_TRACE(target);
        const std::string out = put(target, "old output");
        // The limit of 100000 bytes lies far below the size of the converted big input, for both
        // the binary and the text writer.
        const Outcome r = run("prlimit --fsize=100000 --", in, out);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "Error on saving " + out + ": File too large\n");
        EXPECT_EQ(get(out), "old output");
        // Removed so that, after the loop, only the input is expected in the folder.
        fs::remove(out);
    }
    EXPECT_EQ(names(m_dir), std::set<std::string>{"big.cpp"});
}

TEST_F(ConvertSafety, RunningOutOfMemoryIsReportedAndKeepsTheOutput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than any useful limit";
#else
    const std::string in = bigInput();
    const std::string out = put("out.bin", "old output");
    // Well below what the tree of this input takes, whatever the allocator keeps in reserve.
    const Outcome r = run("prlimit --as=100000000 --", in, out);
    // Running short of memory exits with 1, not with the 2 of a failed save.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Out of memory\n");
    EXPECT_EQ(get(out), "old output");
    EXPECT_EQ(names(m_dir), (std::set<std::string>{"big.cpp", "out.bin"}));
#endif
}

TEST_F(ConvertSafety, AnOrdinaryUserMeetsTheProtectionOfFilesAndFolders)
{
    // chown, chmod on others' files and runuser all need root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the converter as another user";
    const std::string in = put("in.cpp", "x = 1;\r\n");
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        bool fileExists;
        mode_t fileMode;
        uid_t fileOwner;
        const char* error;  // empty: the save succeeds
    };
    // The first case refuses a write-protected file even though its folder is the user's. In the
    // third, the user may write the file but not add one to the folder, and the save is still
    // refused.
    const Case cases[] = {
        {"write-protected own file", 0755, kNobody, true, 0444, kNobody, "Permission denied"},
        {"another owner's file", 0777, 0, true, 0644, 0, "Permission denied"},
        {"own file in a folder that takes no new file", 0755, 0, true, 0644, kNobody, "Permission denied"},
        {"new file in a folder that takes no new file", 0755, 0, false, 0, 0, "Permission denied"},
        {"own file in own folder", 0755, kNobody, true, 0640, kNobody, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = m_dir / "out";
        // Each case starts from a fresh, empty folder.
        fs::remove_all(folder);
        fs::create_directory(folder);
        const std::string out = (folder / "out.bin").string();
        if (c.fileExists) {
            std::ofstream(out, std::ios::binary) << "old output";
            // The same id is given as owner and group.
            ASSERT_EQ(::chown(out.c_str(), c.fileOwner, c.fileOwner), 0);
            ASSERT_EQ(::chmod(out.c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        const Outcome r = run("runuser -u nobody --", in, out);
        const std::string error = c.error;
        if (error.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            struct stat st {};
            ASSERT_EQ(::stat(out.c_str(), &st), 0);
            // The low 07777 bits are compared, so the output keeps the mode the old file had.
            EXPECT_EQ(st.st_mode & 07777, c.fileMode);
            EXPECT_NE(get(out), "old output");
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "Error on saving " + out + ": " + error + "\n");
            if (c.fileExists) {
                EXPECT_EQ(get(out), "old output");
            }
        }
        // One file stays when there was an old one or the save succeeded, none otherwise, so a
        // refused save leaves nothing behind.
        EXPECT_EQ(names(folder).size(), c.fileExists || error.empty() ? 1u : 0u);
    }
}
