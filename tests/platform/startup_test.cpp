// The platform's main line run whole and headless: start-up with the
// property files, the boot of the runtime, the message loop with activity
// and exit, and the single-instance check.

#include <gtest/gtest.h>

#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hal/hal.h"
#include "support/HalTestSupport.h"
#include "support/NameHeldElsewhere.h"
#include "support/AppFolder.h"
#include "support/RecordingRuntime.h"
#include "support/SystemCallRefusal.h"
#include "wince/clock.h"
#include "wince/loader.h"
#include "wince/mutex.h"
#include "wince/power.h"
#include "wince/signals.h"
#include "wince/testing.h"

namespace {

using vxtest::AppFolder;
using vxtest::RecordedEvent;
using vxtest::RecordingRuntime;

std::u16string property(int32_t (*get)(const char16_t*, int32_t, char16_t*, int32_t*),
                        std::u16string_view key)
{
    char16_t buffer[256];
    int32_t length = 256;
    if (get(key.data(), static_cast<int32_t>(key.size()), buffer, &length) != 0) {
        return u"<absent>";
    }
    return std::u16string(buffer, static_cast<size_t>(length));
}

// CreateMutexW's last error for a name (the handle is closed again): the
// name start-up holds answers ERROR_ALREADY_EXISTS.
DWORD heldMutexError(const char16_t* name)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    DWORD error = GetLastError();
    CloseHandle(mutex);
    return error;
}

// Closes the window the way a user does, once the runtime has booted.
void bootThenClose(const RecordingRuntime& runtime)
{
    EXPECT_TRUE(runtime.waitForBoot());
    EXPECT_TRUE(wince::injectWindowEvent(wince::WindowEvent::Close));
}

TEST(Startup, NameComesFromTheLastMidletNameOfAppPropNotFromSysProp)
{
    AppFolder app;
    app.writeSysProperties("MIDlet-Name: FromSys\nos.arch: sparc\n");
    app.writeAppProperties("MIDlet-Name: First\nMIDlet-Version: 1.0\nMIDlet-Name: Second\n");
    RecordingRuntime runtime;
    HWND window = nullptr;
    std::u16string title;
    std::u16string arch;
    DWORD mutexError = 0;
    runtime.onBoot([&] {
        window = FindWindowW(u"Second", u"Second");
        arch = property(HAL_getSystemProperty, u"os.arch");
        mutexError = heldMutexError(u"Local\\Second");
    });
    EXPECT_EQ(runtime.run([&] { bootThenClose(runtime); }), 0);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(arch, u"arm");  // the device's facts follow sys.prop
    EXPECT_EQ(mutexError, ERROR_ALREADY_EXISTS);
}

TEST(Startup, MissingMidletNameGivesThePlaceholderName)
{
    AppFolder app;
    app.writeAppProperties("MIDlet-Vendor: Nobody\n");
    RecordingRuntime runtime;
    HWND window = nullptr;
    DWORD mutexError = 0;
    runtime.onBoot([&] {
        window = FindWindowW(u"_TQ_set_your_MIDlet-Name", nullptr);
        mutexError = heldMutexError(u"Local\\_TQ_set_your_MIDlet-Name");
    });
    EXPECT_EQ(runtime.run([&] { bootThenClose(runtime); }), 0);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(mutexError, ERROR_ALREADY_EXISTS);
}

TEST(Startup, BootGetsATenthAndNineTenthsOfTheSmallerFreeMemory)
{
    AppFolder app;
    wince::setAvailableMemory(300u << 20, 100u << 20);
    RecordingRuntime runtime;
    EXPECT_EQ(runtime.run([&] { bootThenClose(runtime); }), 0);
    wince::useRealMemory();
    EXPECT_EQ(runtime.initialLimit(), 10u << 20);
    EXPECT_EQ(runtime.maximumLimit(), 90u << 20);
    EXPECT_EQ(runtime.bootClass(), "com.tarquel.velto.AMS");
    EXPECT_NE(runtime.bootThread(), nullptr);
    // One collection after the boot, one for each settle (none here).
    EXPECT_EQ(runtime.gcCalls(), 1);
}

TEST(StartupDeathTest, BootFailuresEndTheProgramWithTheirMessage)
{
    struct Case {
        int32_t result;
        const char* message;
    };
    const Case cases[] = {
        {1, "init\\(\\) failed with CALLBACK_INITIALIZATION_FAILED error \\(probably a bad boot "
            "class name\\)\\."},
        {2, "init\\(\\) failed with CALLBACK_UNCAUGHT_EXCEPTION\\."},
        {7, "init\\(\\) failed with an unknown error!"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                AppFolder app;
                RecordingRuntime runtime;
                runtime.setBootResult(c.result);
                HAL_main(GetModuleHandleW(nullptr), SW_SHOWNORMAL);
            },
            ::testing::ExitedWithCode(1), c.message)
            << "boot result " << c.result;
    }
}

TEST(StartupDeathTest, WithoutADisplayOrAChosenDriverStartUpSaysWhatToSet)
{
    EXPECT_EXIT(
        {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
                unsetenv(name);
            }
            AppFolder app;
            RecordingRuntime runtime;
            std::exit(HAL_main(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
        },
        ::testing::ExitedWithCode(1), "set DISPLAY .*or SDL_VIDEODRIVER=dummy");
}

TEST(Startup, ExitMessageEndsTheLoopWithZeroAndDropsLaterEvents)
{
    AppFolder app;
    RecordingRuntime runtime;
    runtime.onShutdown([] {
        // Too late: the exit request has begun.
        HAL_postEvent(HAL_EVENT_ACTIVE, 0, nullptr, true);
    });
    int result = runtime.run([&] {
        EXPECT_TRUE(runtime.waitForBoot());
        HAL_postExit();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(runtime.events(), (std::vector<RecordedEvent>{{HAL_EVENT_EXIT, {}}}));
    EXPECT_EQ(runtime.shutdownCalls(), 1);
}

TEST(Startup, AnExitAskedWithACodeEndsTheProgramWithTheFirstCode)
{
    {
        AppFolder app;
        RecordingRuntime runtime;
        int result = runtime.run([&] {
            EXPECT_TRUE(runtime.waitForBoot());
            HAL_postExitWithCode(3);
            HAL_postExitWithCode(4);
        });
        EXPECT_EQ(result, 3);
        EXPECT_EQ(runtime.events(), (std::vector<RecordedEvent>{{HAL_EVENT_EXIT, {}}}));
        EXPECT_EQ(runtime.shutdownCalls(), 1);
    }
    // The next start begins without a code.
    AppFolder app;
    RecordingRuntime runtime;
    EXPECT_EQ(runtime.run([&] {
        EXPECT_TRUE(runtime.waitForBoot());
        HAL_postExit();
    }),
              0);
}

TEST(Startup, UiThreadEntersTheVmForEachBurstOfMessages)
{
    AppFolder app;
    RecordingRuntime runtime;
    int result = runtime.run([&] {
        ASSERT_TRUE(runtime.waitForBoot());
        // Another thread runs runtime code in between.
        std::thread other([] {
            HAL_enterVM();
            HAL_unlockVM();
        });
        other.join();
        EXPECT_TRUE(runtime.settle());
        HAL_postExit();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(runtime.gcCallsOutsideVM(), 0);
}

TEST(Startup, DeactivationAndReactivationBecomeEventsOneAndTwo)
{
    AppFolder app;
    RecordingRuntime runtime;
    int result = runtime.run([&] {
        EXPECT_TRUE(runtime.waitForBoot());
        wince::injectWindowEvent(wince::WindowEvent::FocusLost);
        wince::injectWindowEvent(wince::WindowEvent::FocusLost);  // no change
        wince::injectWindowEvent(wince::WindowEvent::FocusGained);
        wince::injectWindowEvent(wince::WindowEvent::Minimized);
        wince::injectWindowEvent(wince::WindowEvent::Restored);
        EXPECT_TRUE(runtime.waitForEvents(4));
        // Power off while the window is active; on again.
        EXPECT_TRUE(vxtest::waitUntil([] { return wince::powerNotificationRequests() == 1; }));
        wince::injectPowerNotice(POWER_STATE_SUSPEND);
        EXPECT_TRUE(runtime.waitForEvents(5));
        wince::injectPowerNotice(POWER_STATE_ON);
        EXPECT_TRUE(runtime.waitForEvents(6));
        wince::injectWindowEvent(wince::WindowEvent::Close);
    });
    EXPECT_EQ(result, 0);
    std::vector<RecordedEvent> expected = {
        {HAL_EVENT_INACTIVE, {}}, {HAL_EVENT_ACTIVE, {}}, {HAL_EVENT_INACTIVE, {}},
        {HAL_EVENT_ACTIVE, {}},   {HAL_EVENT_INACTIVE, {}}, {HAL_EVENT_ACTIVE, {}},
        {HAL_EVENT_EXIT, {}},
    };
    EXPECT_EQ(runtime.events(), expected);
}

// Once booted, the window is minimized: the program is inactive, and its UI
// thread sleeps until a message comes.
void bootThenMinimize(const RecordingRuntime& runtime)
{
    EXPECT_TRUE(runtime.waitForBoot());
    wince::injectWindowEvent(wince::WindowEvent::Minimized);
    EXPECT_TRUE(runtime.waitForEvents(1));
}

TEST(Startup, ClosingWhileInactiveStillEndsWithZero)
{
    AppFolder app;
    RecordingRuntime runtime;
    int result = runtime.run([&] {
        bootThenMinimize(runtime);
        wince::injectWindowEvent(wince::WindowEvent::Close);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(runtime.events({HAL_EVENT_INACTIVE, HAL_EVENT_EXIT}),
              (std::vector<RecordedEvent>{{HAL_EVENT_INACTIVE, {}}, {HAL_EVENT_EXIT, {}}}));
}

// The end signals close the window as the user does, also when the UI thread
// sleeps: the program is inactive, and no frame wakes it. The signal is
// raised on the driving thread, which takes it at once: sent to the whole
// process, it can wait under the thread checker on a thread that never
// takes it.
TEST(StartupDeathTest, AnEndSignalClosesTheWindowOfAnIdleProgram)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        EXPECT_EXIT(
            {
                wince::catchEndSignals();
                AppFolder app;
                RecordingRuntime runtime;
                int result = runtime.run([&] {
                    bootThenMinimize(runtime);
                    raise(signal);
                    if (!runtime.waitForEvents(2))
                        std::_Exit(4);  // the signal was not acted on
                });
                bool exited = runtime.events({HAL_EVENT_EXIT}).size() == 1;
                std::exit(result == 0 && exited ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "")
            << strsignal(signal);
    }
}

// A program that does not act on an end signal (here it has no message loop
// at all, as one stuck before its loop looks again) still ends at a second
// one past the grace time, by that signal's default action; a repeat within
// it (a supervisor signalling the child and then its group) is the same
// request, and the program goes on to its orderly end.
TEST(StartupDeathTest, ASecondEndSignalEndsAProgramThatDidNotActOnTheFirstOnlyPastTheGrace)
{
    const std::pair<int, int> signals[] = {
        {SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGHUP, SIGHUP}, {SIGHUP, SIGTERM}};
    for (auto [first, second] : signals) {
        EXPECT_EXIT(
            {
                wince::catchEndSignals();
                kill(getpid(), first);
                kill(getpid(), second);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << "a repeat: " << strsignal(first) << ", then " << strsignal(second);
        EXPECT_EXIT(
            {
                wince::catchEndSignals();
                kill(getpid(), first);
                std::this_thread::sleep_for(wince::kRepeatedEndSignalGrace +
                                            std::chrono::milliseconds(100));
                kill(getpid(), second);
                std::this_thread::sleep_for(std::chrono::seconds(10));
                std::_Exit(0);
            },
            ::testing::KilledBySignal(second), "")
            << "past the grace: " << strsignal(first) << ", then " << strsignal(second);
    }
}

TEST(Startup, LastUrlAskedForOpensInTheBrowserAtShutdown)
{
    AppFolder app;
    RecordingRuntime runtime;
    uint8_t mustExit = 0;
    runtime.onBoot([&] {
        HAL_openURL(u"http://example.com/a", 20, &mustExit);
        HAL_openURL(u"http://example.com/b", 20, nullptr);
        EXPECT_EQ(wince::lastShellRequest(), u"");  // not yet
    });
    wince::captureShellRequests(true);
    EXPECT_EQ(runtime.run([&] { bootThenClose(runtime); }), 0);
    EXPECT_EQ(wince::lastShellRequest(), u"iexplore.exe|http://example.com/b");
    wince::captureShellRequests(false);
    EXPECT_EQ(mustExit, 1);
}

TEST(Startup, PowerThreadEndsAtOnceAtShutdown)
{
    AppFolder app;
    RecordingRuntime runtime;
    EXPECT_EQ(runtime.run([&] {
        EXPECT_TRUE(runtime.waitForBoot());
        EXPECT_TRUE(vxtest::waitUntil([] { return wince::powerNotificationRequests() == 1; }));
        wince::injectWindowEvent(wince::WindowEvent::Close);
    }),
              0);
    // No notice comes, yet the thread lets go of its request.
    EXPECT_TRUE(vxtest::waitUntil([] { return wince::powerNotificationRequests() == 0; }));
}

TEST(Startup, SecondInstanceInTheSameFolderReturnsOne)
{
    AppFolder app;
    app.writeAppProperties("MIDlet-Name: Solo\n");
    // The first instance holds the name.
    vxtest::NameHeldElsewhere first(u"Local\\Solo");
    ASSERT_TRUE(first.held());
    RecordingRuntime runtime;
    EXPECT_EQ(runtime.run([] {}), 1);
    EXPECT_TRUE(runtime.bootClass().empty());  // never booted
}

// A lock that cannot be taken is done without while the other holds the
// name; only when none can is the user told, and the program still runs.
TEST(Startup, ALockThatCannotBeMadeIsDoneWithoutAndToldOnlyWhenNoneCan)
{
    for (bool folderToo : {false, true}) {
        SCOPED_TRACE(folderToo ? "neither lock" : "no runtime folder");
        AppFolder app;
        app.write("not-a-folder", "");
        vxtest::ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", nullptr);
        vxtest::ScopedEnv temporaryFolder("TMPDIR", (app.path() + "/not-a-folder").c_str());
        std::string folder = folderToo ? app.path() + "/missing" : app.path();
        vxtest::ScopedEnv applicationFolder("VEXALON_APP_DIR", folder.c_str());
        const char16_t* name = u"Local\\_TQ_set_your_MIDlet-Name";
        ASSERT_EQ(wince::lockFileOf(name), "") << "no runtime folder";
        RecordingRuntime runtime;
        DWORD mutexError = 0;
        runtime.onBoot([&] { mutexError = heldMutexError(name); });
        ::testing::internal::CaptureStderr();
        int result = runtime.run([&] { bootThenClose(runtime); });
        std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(runtime.bootClass().empty());
        EXPECT_EQ(told.find("another copy may run at the same time") != std::string::npos,
                  folderToo)
            << told;
        if (!folderToo) {
            EXPECT_EQ(mutexError, ERROR_ALREADY_EXISTS);
        }
    }
}

// A folder of this user's alone made in the application folder: a runtime
// folder, or the application folder of a test's own.
std::string privateFolder(const AppFolder& app, const std::string& name)
{
    std::string folder = app.path() + "/" + name;
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    return folder;
}

// A flock on a folder held for a scope, as a script's flock or a copy
// stopped in a debugger while it takes its name would hold it (a flock
// belongs to its open description, so this process stands for another).
class FolderFlock {
public:
    explicit FolderFlock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_SH | LOCK_NB) == 0;
    }
    ~FolderFlock()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderFlock(const FolderFlock&) = delete;
    FolderFlock& operator=(const FolderFlock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Another program holds the folder's own lock (a script's flock, a copy
// stopped in a debugger while it takes its name): a start waits a moment,
// then takes the name's byte and looks for another copy's without it. A copy
// that holds the name, started with another runtime folder, is still found;
// else the name is owned, also against copies started with other runtime
// folders later, and the start says that it went without the folder's lock.
TEST(Startup, WhileAnotherProgramHoldsTheFolderLockACopyIsStillFound)
{
    for (bool copyRuns : {false, true}) {
        SCOPED_TRACE(copyRuns ? "a copy holds the name" : "no copy");
        AppFolder app;
        std::string game = privateFolder(app, "game");
        std::string theirs = privateFolder(app, "session-a");
        std::string mine = privateFolder(app, "session-b");
        vxtest::ScopedEnv applicationFolder("VEXALON_APP_DIR", game.c_str());
        const vxtest::NameHeldElsewhere::Environment theirEnvironment = {
            {"XDG_RUNTIME_DIR", theirs}, {"TMPDIR", theirs}};
        std::optional<vxtest::NameHeldElsewhere> copy;
        if (copyRuns) {
            copy.emplace(u"Local\\Busy", theirEnvironment);
            ASSERT_TRUE(copy->held());
        }
        HANDLE mutex = nullptr;
        DWORD error = 0;
        std::string told;
        {
            vxtest::ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", mine.c_str());
            vxtest::ScopedEnv temporaryFolder("TMPDIR", mine.c_str());
            FolderFlock script(game);
            ASSERT_TRUE(script.held());
            ::testing::internal::CaptureStderr();
            mutex = CreateMutexW(nullptr, FALSE, u"Local\\Busy");
            error = GetLastError();
            told = ::testing::internal::GetCapturedStderr();
        }
        EXPECT_NE(mutex, nullptr);
        if (copyRuns) {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
            EXPECT_EQ(told, "");
        } else {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
            EXPECT_EQ(told, "CreateMutexW: \"Local\\Busy\" was taken in its folder without the "
                            "folder's own lock: " +
                                game + ": locked by another program\n");
            vxtest::NameHeldElsewhere later(u"Local\\Busy", theirEnvironment);
            EXPECT_EQ(later.lastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS))
                << "a later copy with another runtime folder finds the name";
        }
        CloseHandle(mutex);
    }
}

// Where the folder's file system cannot lock a folder (NFS refuses the
// folder's flock; others the byte's lock), the start says so in words: went
// without the folder's lock, or owns the name in its runtime folder only,
// where copies started with another runtime folder do not see it.
TEST(Startup, AFolderItsFileSystemCannotLockIsSaidSoInWords)
{
    // byteRefused: the name is then owned by its lock file alone; else the
    // folder's flock is refused, with no runtime folder to take the place of
    // the byte if it went too.
    const std::pair<vxtest::SystemCallRefusal, bool> cases[] = {
        {{SYS_flock, EBADF}, false},
        {{SYS_fcntl, EINVAL, 1, F_OFD_SETLK}, true},
        {{SYS_fcntl, ENOLCK, 1, F_OFD_SETLK}, true},
        {{SYS_fcntl, EOPNOTSUPP, 1, F_OFD_SETLK}, true},
    };
    for (auto [refusal, byteRefused] : cases) {
        SCOPED_TRACE(std::string(byteRefused ? "byte's lock: " : "folder's flock: ") +
                     std::strerror(refusal.error));
        AppFolder app;
        std::string game = privateFolder(app, "game");
        std::string mine = privateFolder(app, "session");
        std::string runtime = byteRefused ? mine : app.path() + "/missing/none";
        vxtest::ScopedEnv applicationFolder("VEXALON_APP_DIR", game.c_str());
        vxtest::ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", runtime.c_str());
        vxtest::ScopedEnv temporaryFolder("TMPDIR", runtime.c_str());
        std::string unfiltered;
        HANDLE mutex = nullptr;
        DWORD error = 0;
        ::testing::internal::CaptureStderr();
        std::thread refused([&] {
            unfiltered = vxtest::refuseOnThisThread({refusal});
            if (unfiltered.empty()) {
                mutex = CreateMutexW(nullptr, FALSE, u"Local\\Remote");
                error = GetLastError();
            }
        });
        refused.join();
        std::string told = ::testing::internal::GetCapturedStderr();
        if (!unfiltered.empty()) {
            GTEST_SKIP() << unfiltered;
        }
        EXPECT_NE(mutex, nullptr);
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(told, "CreateMutexW: \"Local\\Remote\" " +
                            (byteRefused ? "is locked in " + mine + " only, not in its folder: "
                                         : "was taken in its folder without the folder's own lock: ") +
                            game + ": its file system cannot take the lock" +
                            (byteRefused
                                 ? "; copies started with another runtime folder are not kept out"
                                 : "") +
                            "\n");
        CloseHandle(mutex);
    }
}

// Holds the programs a test forks at the steps of taking a name's lock on
// its folder: each tells the step it reached and waits there until the test
// lets that step go. A program waiting for the folder's lock tells that once.
class FolderLockSteps {
public:
    using Step = wince::FolderLockStep;
    using Program = std::optional<vxtest::NameHeldElsewhere>;

    FolderLockSteps()
    {
        for (int i : {0, 1}) {
            EXPECT_EQ(::pipe(go_[i]), 0);
            s_goes[i] = go_[i][0];
            s_goWrites[i] = go_[i][1];
        }
        wince::setFolderLockHook(&hold);
    }
    // Every program held is let go, before the programs are waited for.
    ~FolderLockSteps()
    {
        wince::setFolderLockHook(nullptr);
        for (Step step : {Step::FolderBusy, Step::ByteTaken}) {
            for (int i = 0; i < 4; ++i) {
                letGo(step);
            }
        }
        for (int i : {0, 1}) {
            ::close(go_[i][0]);
            ::close(go_[i][1]);
            s_goes[i] = s_goWrites[i] = -1;
        }
        for (const Held& held : held_) {
            ::close(held.told);
        }
    }
    FolderLockSteps(const FolderLockSteps&) = delete;
    FolderLockSteps& operator=(const FolderLockSteps&) = delete;

    // Forks a program that makes the name, held at its steps; its number.
    size_t start(Program& program, const std::u16string& name,
                 const vxtest::NameHeldElsewhere::Environment& environment)
    {
        int told[2];
        EXPECT_EQ(::pipe(told), 0);
        s_told = told[1];
        program.emplace(name, environment, vxtest::NameHeldElsewhere::kThisUser,
                        vxtest::NameHeldElsewhere::Wait::No);
        ::close(told[1]);
        s_told = -1;
        held_.push_back({told[0], &program});
        return held_.size() - 1;
    }
    // What program n did next, waited for: the step it reached, "decided"
    // when it made the name or failed to without reaching one, "ended" when
    // it ended.
    std::string reached(size_t n)
    {
        pollfd ready[] = {{held_[n].told, POLLIN, 0},
                          {(*held_[n].program)->madeDescriptor(), POLLIN, 0}};
        while (::poll(ready, 2, -1) < 0 && errno == EINTR) {
        }
        if (ready[0].revents == 0) {
            return "decided";
        }
        char step = 0;
        return ::read(held_[n].told, &step, 1) != 1 ? "ended"
               : step == 'b'                        ? "waiting for the folder's lock"
                                                    : "its byte taken";
    }
    void letGo(Step step) { (void)!::write(go_[static_cast<int>(step)][1], "g", 1); }

private:
    struct Held {
        int told;
        Program* program;
    };

    static void hold(Step step)
    {
        // In each forked program: the test's ends of the pipes are closed
        // at once, so a program held here goes on when the test is gone.
        static bool waitTold = false;
        static bool own = false;
        if (!own) {
            own = true;
            for (int& fd : s_goWrites) {
                ::close(fd);
                fd = -1;
            }
        }
        if (step == Step::FolderBusy) {
            if (waitTold) {
                return;
            }
            waitTold = true;
        }
        char told = step == Step::FolderBusy ? 'b' : 't';
        (void)!::write(s_told, &told, 1);
        char go;
        (void)!::read(s_goes[static_cast<int>(step)], &go, 1);
    }

    int go_[2][2] = {{-1, -1}, {-1, -1}};  // per step: its pipe
    std::vector<Held> held_;
    static inline int s_told = -1;
    static inline int s_goes[2] = {-1, -1};
    static inline int s_goWrites[2] = {-1, -1};
};

// The folder's own lock makes the taking of a name's byte and the look for
// another's byte one step: two copies with different runtime folders that
// start at once, the second while the first is between the two, take the
// name one after the other, and exactly one owns it.
TEST(Startup, TwoCopiesStartingAtOnceGiveOneOwner)
{
    AppFolder app;
    std::string theirs = privateFolder(app, "session-a");
    std::string mine = privateFolder(app, "session-b");
    FolderLockSteps::Program first;
    FolderLockSteps::Program second;
    FolderLockSteps steps;  // lets both go before they are waited for
    size_t one = steps.start(first, u"Local\\Race", {{"XDG_RUNTIME_DIR", theirs}, {"TMPDIR", theirs}});
    ASSERT_EQ(steps.reached(one), "its byte taken");
    size_t two = steps.start(second, u"Local\\Race", {{"XDG_RUNTIME_DIR", mine}, {"TMPDIR", mine}});
    ASSERT_EQ(steps.reached(two), "waiting for the folder's lock");
    steps.letGo(FolderLockSteps::Step::ByteTaken);
    EXPECT_TRUE(first->held());
    steps.letGo(FolderLockSteps::Step::FolderBusy);
    EXPECT_EQ(steps.reached(two), "its byte taken");
    steps.letGo(FolderLockSteps::Step::ByteTaken);
    EXPECT_EQ(second->lastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

// Two copies that start at once while another program holds the folder's
// own lock go on without it: each takes its byte before it looks for the
// other's, so both looks cannot miss, and the two never both own the name.
TEST(Startup, TwoCopiesStartingAtOnceWithoutTheFolderLockAreNeverBothOwners)
{
    AppFolder app;
    std::string theirs = privateFolder(app, "session-a");
    std::string mine = privateFolder(app, "session-b");
    FolderFlock script(app.path());
    ASSERT_TRUE(script.held());
    FolderLockSteps::Program first;
    FolderLockSteps::Program second;
    {
        FolderLockSteps steps;  // lets both go before they are waited for
        size_t one = steps.start(first, u"Local\\Race", {{"XDG_RUNTIME_DIR", theirs}, {"TMPDIR", theirs}});
        size_t two = steps.start(second, u"Local\\Race", {{"XDG_RUNTIME_DIR", mine}, {"TMPDIR", mine}});
        for (size_t n : {one, two}) {
            ASSERT_EQ(steps.reached(n), "waiting for the folder's lock");
        }
        steps.letGo(FolderLockSteps::Step::FolderBusy);
        steps.letGo(FolderLockSteps::Step::FolderBusy);
        for (size_t n : {one, two}) {
            ASSERT_EQ(steps.reached(n), "its byte taken");
        }
        steps.letGo(FolderLockSteps::Step::ByteTaken);
        steps.letGo(FolderLockSteps::Step::ByteTaken);
        EXPECT_FALSE(first->held() && second->held());
    }
}

bool exists(const std::string& file)
{
    return !file.empty() && std::filesystem::exists(file);
}

// The lock file lasts while its name is owned; the application folder gets
// nothing.
TEST(Startup, ALockFileLastsWhileItsNameIsOwned)
{
    AppFolder app;
    std::string file = wince::lockFileOf(u"Local\\Owned");
    ASSERT_NE(file, "");
    EXPECT_FALSE(exists(file));
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Local\\Owned");
    HANDLE second = CreateMutexW(nullptr, FALSE, u"Local\\Owned");
    EXPECT_TRUE(exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(app.path()));
    CloseHandle(first);
    EXPECT_TRUE(exists(file)) << "a handle is still open";
    CloseHandle(second);
    EXPECT_FALSE(exists(file));
}

// The lock file was removed behind this program's back and another program
// locks a new one of that name: closing the name leaves the other's file.
TEST(Startup, ClosingANameLeavesALockFileThatIsNotThisPrograms)
{
    AppFolder app;
    std::string file = wince::lockFileOf(u"Local\\Replaced");
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Local\\Replaced");
    ASSERT_TRUE(exists(file));
    std::filesystem::remove(file);
    int other = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    CloseHandle(mutex);
    EXPECT_TRUE(exists(file));
    ::close(other);
    std::filesystem::remove(file);
}

// Copies of one folder with different runtime and temporary folders (a
// desktop session and a login by ssh, say) still find each other through the
// folder itself: also when a clean-up removed everything in the folder while
// the first copy runs, and in a shared install that its users cannot write
// (as root, user nobody on a folder of root's; else this user on a folder
// made read-only). The name puts nothing in the folder.
TEST(Startup, ANameOwnedInAnotherEnvironmentIsFoundThroughTheApplicationFolder)
{
    namespace fs = std::filesystem;
    enum class Folder { AsItIs, CleanedUp, Unwritable };
    const std::pair<const char*, Folder> cases[] = {
        {"as it is", Folder::AsItIs},
        {"cleaned up while owned", Folder::CleanedUp},
        {"not writable by its users", Folder::Unwritable},
    };
    for (auto [what, change] : cases) {
        SCOPED_TRACE(what);
        bool unwritable = change == Folder::Unwritable;
        bool asRoot = ::geteuid() == 0;
        constexpr uid_t nobody = 65534;
        uid_t user = unwritable && asRoot ? nobody : vxtest::NameHeldElsewhere::kThisUser;
        // Where user nobody can reach it, also when this user's TMPDIR is
        // closed to others.
        AppFolder app(user == nobody ? AppFolder::Reach::EveryUser : AppFolder::Reach::ThisUser);
        std::string game = app.path() + "/game";
        std::string theirs = app.path() + "/session-a";
        std::string mine = app.path() + "/session-b";
        app.write("game/properties/app.prop", "MIDlet-Name: Shared\n");
        for (const std::string& folder : {theirs, mine}) {
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::owner_all);
            if (user == nobody) {
                EXPECT_EQ(::chown(folder.c_str(), user, user), 0);
            }
        }
        fs::permissions(app.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(game, unwritable && !asRoot ? readOnly : readOnly | fs::perms::owner_write);
        vxtest::ScopedEnv applicationFolder("VEXALON_APP_DIR", game.c_str());
        std::map<std::string, std::string> before = vxtest::filesUnder(game);
        DWORD secondError = 0;
        {
            vxtest::NameHeldElsewhere owner(u"Local\\Shared",
                                            {{"XDG_RUNTIME_DIR", theirs}, {"TMPDIR", theirs}}, user);
            EXPECT_TRUE(owner.held());
            if (unwritable) {
                EXPECT_FALSE(owner.couldWriteFolder()) << "the owner could write the folder";
            }
            EXPECT_EQ(vxtest::filesUnder(game), before) << "nothing made in the folder";
            if (change == Folder::CleanedUp) {
                for (const auto& entry : fs::directory_iterator(game))
                    fs::remove_all(entry.path());
            }
            vxtest::NameHeldElsewhere second(u"Local\\Shared",
                                             {{"XDG_RUNTIME_DIR", mine}, {"TMPDIR", mine}}, user);
            secondError = second.lastError();
        }
        fs::permissions(game, fs::perms::owner_all);
        EXPECT_EQ(secondError, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_TRUE(fs::is_empty(mine)) << "nothing of the name left here";
        EXPECT_TRUE(fs::is_empty(theirs)) << "the owner's lock file is gone with it";
    }
}

// The folder is reached by another path than its owner's (here it was moved
// since; a bind mount is alike): the name still holds there, and when the
// owner ends nothing of the name is left in the folder.
TEST(Startup, ANameOwnedUnderAnotherPathOfTheFolderIsFound)
{
    AppFolder app;
    std::string before = app.path() + "/before";
    std::string after = app.path() + "/after";
    std::filesystem::create_directory(before);
    vxtest::NameHeldElsewhere owner(u"Local\\Moved", {{"VEXALON_APP_DIR", before}});
    ASSERT_TRUE(owner.held());
    std::filesystem::rename(before, after);
    vxtest::ScopedEnv moved("VEXALON_APP_DIR", after.c_str());
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Local\\Moved");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(mutex);
    owner.release();
    EXPECT_TRUE(std::filesystem::is_empty(after));
}

// A program that ends without closing the name (a fatal error, an exit from
// anywhere) leaves no lock file; a child forked from the owner that exits
// leaves the owner's file where it is.
// The death-test style for a scope; the one it found is put back.
class DeathTestStyle {
public:
    explicit DeathTestStyle(const char* style) : saved_(GTEST_FLAG_GET(death_test_style))
    {
        GTEST_FLAG_SET(death_test_style, style);
    }
    ~DeathTestStyle() { GTEST_FLAG_SET(death_test_style, saved_); }
    DeathTestStyle(const DeathTestStyle&) = delete;
    DeathTestStyle& operator=(const DeathTestStyle&) = delete;

private:
    std::string saved_;
};

TEST(StartupDeathTest, AnExitGivesUpTheNamesThisProgramOwnsOnly)
{
    // Children forked from here, in this folder.
    DeathTestStyle forked("fast");
    AppFolder app;
    std::string file = wince::lockFileOf(u"Local\\Exiting");
    EXPECT_EXIT(
        {
            HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Local\\Exiting");
            std::exit(mutex && GetLastError() == ERROR_SUCCESS && exists(file) ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(exists(file));

    HANDLE owned = CreateMutexW(nullptr, FALSE, u"Local\\Exiting");
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(exists(file));
    // Nor does a child that still runs keep the name once the owner has
    // given it up.
    int running[2];
    ASSERT_EQ(::pipe(running), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(running[1]);
        char byte;
        (void)!::read(running[0], &byte, 1);
        ::_exit(0);
    }
    ::close(running[0]);
    CloseHandle(owned);
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(vxtest::NameHeldElsewhere(u"Local\\Exiting").held());
    ::close(running[1]);
    ::waitpid(child, nullptr, 0);
}

TEST(Startup, InstancesInDifferentFoldersRunSideBySide)
{
    std::string otherFolder;
    {
        AppFolder other;
        otherFolder = other.path();
    }
    std::filesystem::create_directories(otherFolder);
    setenv("VEXALON_APP_DIR", otherFolder.c_str(), 1);
    HANDLE elsewhere = CreateMutexW(nullptr, FALSE, u"Local\\_TQ_set_your_MIDlet-Name");
    ASSERT_NE(elsewhere, nullptr);
    AppFolder app;  // points VEXALON_APP_DIR at a folder of its own
    RecordingRuntime runtime;
    EXPECT_EQ(runtime.run([&] { bootThenClose(runtime); }), 0);
    EXPECT_FALSE(runtime.bootClass().empty());
    CloseHandle(elsewhere);
    std::filesystem::remove_all(otherFolder);
}

}  // namespace
