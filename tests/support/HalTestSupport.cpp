/*
 * Supplies test fixtures that set process-wide state and put it back when destroyed: the main
 * thread record, counting callbacks, environment variables, TZ and standard output. It also offers
 * waitUntil polling and a reader of per-thread wake-up counts from /proc. The counters sit in
 * file-level atomics, so the callbacks and the static getters share them.
 */
#include "HalTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace vxtest {

namespace {
std::atomic<int> enterVMCount{0};
std::atomic<int> gcCount{0};

void* countEnterVM()
{
    enterVMCount.fetch_add(1);
    return nullptr;
}
void countGC()
{
    gcCount.fetch_add(1);
}
}  // namespace

MainThreadRecord::MainThreadRecord()
{
    EXPECT_EQ(HAL_createMainThread(&thread_), 0);
}

MainThreadRecord::~MainThreadRecord()
{
    HAL_deleteThread(thread_);
}

CountingCallbacks::CountingCallbacks()
{
    // The counts are process-wide, so each new instance resets them and starts from zero.
    enterVMCount = 0;
    gcCount = 0;
    // Value-initialising the table leaves every callback other than these two null.
    HALCallbacks table{};
    table.enterVM = countEnterVM;
    table.gc = countGC;
    HAL_setCallbacks(&table);
}

CountingCallbacks::~CountingCallbacks()
{
    HALCallbacks defaults{};
    HAL_setCallbacks(&defaults);
}

int CountingCallbacks::enterVMCalls()
{
    return enterVMCount.load();
}

int CountingCallbacks::gcCalls()
{
    return gcCount.load();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it runs at least once even with a zero
    // limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    const char* saved = std::getenv(name);
    had_ = saved != nullptr;
    saved_ = saved ? saved : "";
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv()
{
    if (had_) {
        setenv(name_.c_str(), saved_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

long voluntaryWakeups(long thread)
{
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 only matches at the start, so this is a prefix test.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    // -1 when the file cannot be read or has no such line.
    return -1;
}

ScopedTZ::ScopedTZ(const char* tz)
{
    const char* saved = std::getenv("TZ");
    hadTZ_ = saved != nullptr;
    saved_ = saved ? saved : "";
    set(tz);
}

ScopedTZ::~ScopedTZ()
{
    if (hadTZ_)
        setenv("TZ", saved_.c_str(), 1);
    else
        unsetenv("TZ");
    // tzset makes the C library reread TZ; without it local time keeps the old zone.
    tzset();
}

void ScopedTZ::set(const char* tz)
{
    setenv("TZ", tz, 1);
    tzset();
}

ConsoleAside::ConsoleAside()
{
    // Flushing first sends any buffered output to the real console before the redirect.
    std::fflush(stdout);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return;
    console_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    // If the console cannot be saved, stdout is left alone rather than lost for good.
    if (console_ >= 0)
        dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
}

ConsoleAside::~ConsoleAside()
{
    // Flushing again sends output written while aside to /dev/null, not to the restored console.
    std::fflush(stdout);
    if (console_ >= 0) {
        dup2(console_, STDOUT_FILENO);
        close(console_);
    }
}

}  // namespace vxtest
