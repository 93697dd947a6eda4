// A stopping signal removes the files registered for it, then ends the process as it would have.
#include "engine/StopCleanup.h"

#include "engine/FileReplacement.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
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
void stopAtStep(int step)
{
    if (step == g_stopStep)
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

} // namespace
} // namespace vorn
