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

// The threads of a program, and whether it catches the signal, from its
// /proc status; false when the program is gone.
bool readCaught(pid_t pid, int signal, bool* caught, int* threads)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    bool read = false;
    while (std::getline(in, line)) {
        if (line.rfind("Threads:", 0) == 0) {
            *threads = std::stoi(line.substr(8));
        } else if (line.rfind("SigCgt:", 0) == 0) {
            *caught = (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
            read = true;
        }
    }
    return read;
}

// Runs the game; with whenCaught, the signal is sent the moment the program
// catches it, else as signalWhen says.
GameRun spawnAndWatch(const AppFolder& app, const std::function<bool(double)>& signalWhen,
                      int signal, bool whenCaught)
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
    char* argv[] = {const_cast<char*>(VX_GAME_BINARY), nullptr};
    Clock::time_point start = Clock::now();
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, VX_GAME_BINARY, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << VX_GAME_BINARY;
        return run;
    }
    // Polled without a pause: the signal goes at the first instruction that
    // can take it.
    bool caught = false;
    int threads = 0;
    while (whenCaught && !caught && Clock::now() - start < kFrozen &&
           readCaught(pid, signal, &caught, &threads)) {
    }
    if (caught) {
        kill(pid, signal);
        run.signalled = true;
        run.upWhenSignalled = threads >= 2;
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

GameRun runGameSignalledOnceCaught(const AppFolder& app, int signal)
{
    return spawnAndWatch(app, nullptr, signal, true);
}

bool hasSanitizerReport(const std::string& text)
{
    return text.find("Sanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

} // namespace game_program
