#include "GameRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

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

bool isUp(pid_t pid)
{
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    return !error && std::distance(tasks, std::filesystem::directory_iterator()) >= 2;
}

namespace {

// Runs the game; with atOnce, the signal is blocked in the program and sent
// right after the spawn, else it is sent as signalWhen says.
GameRun spawnAndWatch(const AppFolder& app, const std::function<bool(double)>& signalWhen,
                      int signal, bool atOnce)
{
    GameRun run;
    // Runs at the same time in one folder each have their own.
    static std::atomic<int> runs{0};
    std::string number = std::to_string(++runs);
    std::string out = app.path() + "/stdout-" + number + ".txt";
    std::string err = app.path() + "/stderr-" + number + ".txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (atOnce) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    }
    char* argv[] = {const_cast<char*>(VX_GAME_BINARY), nullptr};
    Clock::time_point start = Clock::now();
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, VX_GAME_BINARY, &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << VX_GAME_BINARY;
        return run;
    }
    if (atOnce) {
        run.upWhenSignalled = isUp(pid);
        kill(pid, signal);
        run.signalled = true;
    }
    std::optional<Clock::time_point> up;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - start > kFrozen) {
            run.frozen = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        if (signalWhen && !up && isUp(pid))
            up = Clock::now();
        if (up && !run.signalled &&
            signalWhen(std::chrono::duration<double>(Clock::now() - *up).count())) {
            run.upWhenSignalled = true;
            kill(pid, signal);
            run.signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

} // namespace

GameRun runGame(const AppFolder& app, const std::function<bool(double)>& signalWhen, int signal)
{
    return spawnAndWatch(app, signalWhen, signal, false);
}

GameRun runGameSignalledAtOnce(const AppFolder& app, int signal)
{
    return spawnAndWatch(app, nullptr, signal, true);
}

bool hasSanitizerReport(const std::string& text)
{
    return text.find("Sanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

} // namespace game_program
