#include "GameRun.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace game_program {

using Clock = std::chrono::steady_clock;
using vxtest::AppFolder;

// A program that has not ended by then is taken for frozen.
constexpr auto kFrozen = std::chrono::seconds(30);

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void copyGame(const AppFolder& app)
{
    app.copyPack(VX_GAME_DIR "/rsc");
    app.writeAppProperties(readFile(VX_GAME_DIR "/properties/app.prop"));
}

namespace {

std::string procOf(pid_t pid)
{
    return "/proc/" + std::to_string(pid);
}

// What the runs look at in a program's /proc status.
struct ProcStatus {
    int threads = 0;
    uint64_t caught = 0;   // the signals it has handlers for
    uint64_t pending = 0;  // sent to the program and not yet taken
};

// False when the program is gone.
bool readStatus(pid_t pid, ProcStatus* status)
{
    std::ifstream in(procOf(pid) + "/status");
    std::string line;
    bool read = false;
    auto mask = [&](size_t from) { return std::stoull(line.substr(from), nullptr, 16); };
    while (std::getline(in, line)) {
        if (line.rfind("Threads:", 0) == 0) {
            status->threads = std::stoi(line.substr(8));
        } else if (line.rfind("ShdPnd:", 0) == 0) {
            status->pending = mask(7);
        } else if (line.rfind("SigCgt:", 0) == 0) {
            status->caught = mask(7);
            read = true;
        }
    }
    return read;
}

uint64_t bit(int signal)
{
    return uint64_t(1) << (signal - 1);
}

// Up, of a process that runs the game: each end signal caught, and a
// second thread, which the game starts after its window. A sanitizer's
// runtime starts its own thread with the game's first.
bool upBy(const ProcStatus& status)
{
    uint64_t ending = bit(SIGHUP) | bit(SIGINT) | bit(SIGTERM);
    return (status.caught & ending) == ending && status.threads >= 2;
}

// Whether the process runs the game: from the fork that starts it until
// its exec it runs this test's program.
bool runsTheGame(pid_t pid)
{
    std::error_code error;
    return std::filesystem::equivalent(procOf(pid) + "/exe", VX_GAME_BINARY, error);
}

// Sends the signal times times, each once the one before has been taken
// (a signal sent while one of its kind is pending merges with it), or the
// program is taken for frozen.
void sendTimes(pid_t pid, int signal, int times, Clock::time_point frozen)
{
    for (int i = 0; i < times; i++) {
        ProcStatus status;
        while (i > 0 && readStatus(pid, &status) && (status.pending & bit(signal)) &&
               Clock::now() < frozen) {
            std::this_thread::yield();
        }
        kill(pid, signal);
    }
}

// This process's environment with each "NAME=value" of changes in place of
// its NAME.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        bool changed = std::any_of(changes.begin(), changes.end(), [&](const std::string& c) {
            return text.substr(0, text.find('=') + 1) == c.substr(0, c.find('=') + 1);
        });
        if (!changed)
            all.emplace_back(text);
    }
    all.insert(all.end(), changes.begin(), changes.end());
    return all;
}

constexpr int kNotTraced = 126;  // the child's code when it cannot be traced
constexpr const char* kTraceRefused = "this machine does not let a test trace the program it starts";

// Starts the game with its output to the files; traced, it stops at its
// start under this process's trace. -1 when it cannot be started.
pid_t startGame(const std::vector<std::string>& environment, const std::string& out,
               const std::string& err, bool traced)
{
    // All made before the fork: the child only calls what is safe there.
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(VX_GAME_BINARY), nullptr};
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0)
        _exit(127);
    close(outFd);
    close(errFd);
    if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        _exit(kNotTraced);
    execve(VX_GAME_BINARY, argv, envp.data());
    _exit(127);
}

// The program's next stop or end into *status; false when it cannot be
// waited for.
bool waitFor(pid_t pid, int* status)
{
    pid_t got;
    do {
        got = waitpid(pid, status, __WALL);
    } while (got < 0 && errno == EINTR);
    return got == pid;
}

// Ends a program the trace cannot follow: its wait status (a stop still
// to be reported may come before the end).
int killAndReap(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    while (waitFor(pid, &status)) {
        if (!WIFSTOPPED(status))
            return status;
    }
    return SIGKILL;
}

// Follows the traced program from one system call to the next until it
// catches the signal, then sends it and lets the program go. It is stopped
// at each look, so the signal finds it as /proc showed it: just past
// putting its handler in place. The program's wait status when it ended
// before that.
std::optional<int> followUntilCaught(pid_t pid, int signal, GameRun* run)
{
    int status = 0;
    if (!waitFor(pid, &status))
        return killAndReap(pid);
    if (!WIFSTOPPED(status))  // not started, or not traced
        return status;
    if (ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL) != 0) {
        run->untraceable = kTraceRefused;
        return killAndReap(pid);
    }
    int deliver = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, pid, nullptr, deliver) != 0 || !waitFor(pid, &status))
            return killAndReap(pid);
        if (!WIFSTOPPED(status))
            return status;
        deliver = 0;
        int stop = WSTOPSIG(status);
        if (stop == (SIGTRAP | 0x80)) {
            ProcStatus now;
            if (readStatus(pid, &now) && (now.caught & bit(signal))) {
                kill(pid, signal);  // pending until the program goes on
                ptrace(PTRACE_DETACH, pid, nullptr, 0);
                run->signalled = true;
                run->upWhenSignalled = upBy(now);
                return std::nullopt;
            }
        } else if (status >> 16 == 0) {  // a signal of the program's own, not a trace event
            deliver = stop;
        }
    }
}

// followUntilCaught, with a program that has not caught the signal by
// frozen (or hangs in a system call) killed then, and taken for frozen. The
// kill goes through a descriptor of the process, so it cannot reach another
// that takes the number once this one is reaped. Where the machine refuses
// that descriptor (a kernel before 5.3, a seccomp filter), nothing could end
// a hang: the program is not followed, and the run says why.
std::optional<int> signalOnceCaught(pid_t pid, int signal, Clock::time_point frozen, GameRun* run)
{
    int process = int(syscall(SYS_pidfd_open, pid, 0));
    if (process < 0) {
        int error = errno;
        run->untraceable = std::string("this machine refuses pidfd_open (") + std::strerror(error) +
                           "), without which a traced program that hangs could not be ended";
        return killAndReap(pid);
    }
    std::mutex lock;
    std::condition_variable changed;
    bool followed = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> guard(lock);
        if (!changed.wait_until(guard, frozen, [&] { return followed; })) {
            run->frozen = true;
            syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0);
        }
    });
    // The watchdog is stopped however the following ends.
    struct Stop {
        std::function<void()> stop;
        ~Stop() { stop(); }
    } stop{[&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            followed = true;
        }
        changed.notify_one();
        watchdog.join();
        close(process);
    }};
    return followUntilCaught(pid, signal, run);
}

// Runs the game; traced, the signal is sent the moment the program catches
// it, else as the options say.
GameRun spawnAndWatch(const AppFolder& app, const RunOptions& options, bool traced)
{
    int signal = options.signal;
    GameRun run;
    // Runs at the same time in one folder each have their own.
    static std::atomic<int> runs{0};
    std::string number = std::to_string(++runs);
    std::string out = app.path() + "/stdout-" + number + ".txt";
    std::string err = app.path() + "/stderr-" + number + ".txt";
    Clock::time_point start = Clock::now();
    pid_t pid = startGame(environmentWith(options.environment), out, err, traced);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << VX_GAME_BINARY;
        return run;
    }
    std::optional<int> ended;
    if (traced)
        ended = signalOnceCaught(pid, signal, start + kFrozen, &run);
    bool up = false;
    std::optional<Clock::time_point> held;  // when options.when first held
    auto delay = std::chrono::duration<double>(options.delay);
    int status = ended.value_or(0);
    while (!ended && waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - start > kFrozen) {
            run.frozen = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        if (options.when && !held) {
            up = up || isUp(pid);
            if (up && options.when(pid))
                held = Clock::now();
        }
        if (held && !run.signalled && Clock::now() - *held >= delay) {
            run.upWhenSignalled = true;
            sendTimes(pid, signal, options.times, start + kFrozen);
            run.signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (traced && !run.signalled && run.status == kNotTraced)
        run.untraceable = kTraceRefused;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace

bool isUp(pid_t pid)
{
    ProcStatus status;
    return runsTheGame(pid) && readStatus(pid, &status) && upBy(status);
}

bool holdsLockOn(pid_t pid, const std::string& path)
{
    struct stat wanted;
    if (stat(path.c_str(), &wanted) != 0)
        return false;
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator fd(procOf(pid) + "/fd", error);
    for (; !error && fd != fs::directory_iterator(); fd.increment(error)) {
        struct stat opened;
        if (stat(fd->path().c_str(), &opened) != 0 || opened.st_dev != wanted.st_dev ||
            opened.st_ino != wanted.st_ino)
            continue;
        // A lock taken through the descriptor, flock or fcntl alike.
        std::ifstream info(procOf(pid) + "/fdinfo/" + fd->path().filename().string());
        std::string line;
        while (std::getline(info, line)) {
            if (line.rfind("lock:", 0) == 0)
                return true;
        }
    }
    return false;
}

bool saveWritten(const AppFolder& app)
{
    std::string database = app.path() + "/database/";
    return std::filesystem::exists(database + "store-0/record-1.bin") &&
           std::filesystem::exists(database + "store-1/record-1.bin");
}

GameRun runGame(const AppFolder& app, const RunOptions& options)
{
    return spawnAndWatch(app, options, false);
}

GameRun runGameSignalledOnceCaught(const AppFolder& app, int signal)
{
    return spawnAndWatch(app, RunOptions().sending(signal), true);
}

bool hasSanitizerReport(const std::string& text)
{
    return text.find("Sanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

} // namespace game_program
