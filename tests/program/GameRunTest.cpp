// The runs the program tests are made of: where the machine does not give
// them what they need, they say why at once, for the test to skip with,
// instead of running a program they could not end.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameRun.h"

namespace game_run {

using game_program::GameRun;
using game_program::copyGame;
using game_program::runGameSignalledOnceCaught;
using ::testing::HasSubstr;
using vxtest::AppFolder;

// The system calls' numbering the filter is written for; 0: none known.
#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kArch = 0;
#endif

// From now on pidfd_open fails with error on the calling thread and in
// what it starts, as under a container's seccomp filter (ENOSYS is also
// what a kernel before 5.3 gives). Empty when done, else why not.
std::string refusePidfdOpen(int error)
{
    if (kArch == 0)
        return "no filter is written for this processor";
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (uint32_t(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{uint16_t(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return std::string("the filter cannot be set: ") + std::strerror(errno);
    return "";
}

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
            unfiltered = refusePidfdOpen(refusal);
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
