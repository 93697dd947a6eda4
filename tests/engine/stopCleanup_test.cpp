// A stopping signal removes the files registered for it, then ends the process as it would have.
#include "engine/StopCleanup.h"

#include "engine/FileReplacement.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorn {
namespace {

class StopCleanup : public test::ScratchFolder {
protected:
    // Runs body in a child process and gives its wait status.
    template <class Body>
    static int inChild(Body body)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(StopCleanup, EachStoppingSignalRemovesTheRegisteredFilesAndEndsTheProcess)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string pending = path("pending");
        const std::string kept = path("kept");
        put(pending, "x");
        put(kept, "x");
        const int status = inChild([&] {
            RemoveOnStop(pending);
            RemoveOnStop(kept);
            KeepOnStop(kept);
            ::raise(signal);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(std::filesystem::exists(pending));
        EXPECT_TRUE(std::filesystem::exists(kept));
    }
}

bool g_handled = false;
extern "C" void earlierHandler(int)
{
    g_handled = true;
}

TEST_F(StopCleanup, AnEarlierHandlerOrIgnoringStaysInForce)
{
    const std::string pending = path("pending");
    put(pending, "x");
    // The earlier handler runs after the removal, and the process goes on as that handler decides.
    int status = inChild([&] {
        std::signal(SIGTERM, earlierHandler);
        RemoveOnStop(pending);
        ::raise(SIGTERM);
        ::_exit(g_handled ? 7 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_FALSE(std::filesystem::exists(pending));

    put(pending, "x");
    status = inChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        RemoveOnStop(pending);
        ::raise(SIGHUP);
        ::_exit(5);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_TRUE(std::filesystem::exists(pending));
}

int g_stopStep = -1;
int g_stopSignal = 0;
void stopAtStep(int step, const std::string&)
{
    if (step == g_stopStep)
        ::raise(g_stopSignal);
}

// As if another process had just made a file of the very name the next temporary takes.
void takeTheNameAndStop(int step, const std::string& temporary)
{
    if (step != g_stopStep)
        return;
    std::ofstream(temporary, std::ios::binary) << "theirs";
    ::raise(g_stopSignal);
}

// The first save of a process registers its temporary, installing the handlers, before the file is made.
TEST_F(StopCleanup, AStopAtAnyStepOfANamedTemporarysSetUpLeavesNoFile)
{
    const std::string target = path("target.bin");
    put(target, "old");
    for (const int signal : {SIGTERM, SIGINT}) {
        for (int step = 0; step <= 4; ++step) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at step " + std::to_string(step));
            const int status = inChild([&] {
                g_stopSignal = signal;
                g_stopStep = step;
                g_temporaryProbe = {stopAtStep, true};
                FileReplacement replacement;
                replacement.Begin(target);
            });
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_EQ(entries(), 1u) << "only the target";
            EXPECT_EQ(get(target), "old");
        }
    }
}

// A stop while the name is found taken leaves that file: only what this process made is removed.
TEST_F(StopCleanup, AStopAtACreateThatFindsTheNameTakenLeavesThatFile)
{
    const std::string target = path("target.bin");
    const int unnamed = ::open(m_dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    const bool unnamedFiles = unnamed >= 0;
    if (unnamedFiles)
        ::close(unnamed);
    struct Case {
        const char* name;
        bool namedOnly;
        int step; // the exclusive create of a named temporary, or the link that names an unnamed one
    };
    for (const Case& c : {Case{"create", true, 1}, Case{"link", false, 5}}) {
        SCOPED_TRACE(c.name);
        if (!c.namedOnly && !unnamedFiles)
            continue; // this file system names every temporary when it is made
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        put(target, "old");
        const int status = inChild([&] {
            g_stopSignal = SIGTERM;
            g_stopStep = c.step;
            g_temporaryProbe = {takeTheNameAndStop, c.namedOnly};
            FileReplacement replacement;
            if (replacement.Begin(target) >= 0 && writeAll(replacement.Handle(), "new", 3))
                replacement.Commit();
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(get(target), "old");
        ASSERT_EQ(entries(), 2u) << "the target and the other file";
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            if (entry.path() != target) {
                EXPECT_EQ(get(entry.path().string()), "theirs");
            }
    }
}

// The stop is taken on a thread that does not hold it back, while the file is made but not yet registered.
TEST_F(StopCleanup, AStopOnAnotherThreadWaitsForTheFileBeingMade)
{
    const std::string made = path("made");
    const int status = inChild([&] {
        std::atomic<bool> created{false};
        std::thread save([&] {
            MakeRemovedOnStop(made, [&] {
                const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                created = true;
                ::usleep(100 * 1000);
                return fd;
            });
        });
        while (!created) {
        }
        ::kill(::getpid(), SIGTERM);
        save.join();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(entries(), 0u);
}

} // namespace
} // namespace vorn
