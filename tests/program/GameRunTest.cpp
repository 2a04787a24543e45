// The runs the program tests are made of: where the machine does not give
// them what they need, they say why at once, for the test to skip with,
// instead of running a program they could not end.

#include <sys/syscall.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameRun.h"
#include "support/SystemCallRefusal.h"

namespace game_run {

using game_program::GameRun;
using game_program::copyGame;
using game_program::runGameSignalledOnceCaught;
using ::testing::HasSubstr;
using vxtest::AppFolder;

// Without the descriptor that ends a traced program that hangs, the traced
// run stops its program at once, without following it, and says why.
TEST(GameRunTest, ATracedRunWherePidfdOpenIsRefusedStopsAtOnceAndSaysWhy)
{
    for (int refusal : {ENOSYS, EPERM}) {
        SCOPED_TRACE(std::strerror(refusal));
        AppFolder app;
        copyGame(app);
        std::string unfiltered;
        GameRun run;
        // The filter lives and dies with this thread.
        std::thread refused([&] {
            // As under a container's seccomp filter (ENOSYS is also what a
            // kernel before 5.3 gives).
            unfiltered = vxtest::refuseOnThisThread({{SYS_pidfd_open, refusal}});
            if (unfiltered.empty())
                run = runGameSignalledOnceCaught(app, SIGTERM);
        });
        refused.join();
        if (!unfiltered.empty())
            GTEST_SKIP() << unfiltered;
        EXPECT_THAT(run.untraceable, HasSubstr("refuses pidfd_open"));
        EXPECT_THAT(run.untraceable, HasSubstr(std::strerror(refusal)));
        EXPECT_FALSE(run.signalled);
        EXPECT_FALSE(run.frozen);
    }
}

} // namespace game_run
