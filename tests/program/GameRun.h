// The game program run as a person runs it, headless, on a copy of its
// folder: started, watched, signalled, and its exit code and output read.

#pragma once

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/AppFolder.h"

namespace game_program {

struct GameRun {
    int status = -1;      // exit code; -1 when it did not exit by itself
    bool frozen = false;  // killed after kFrozen
    double seconds = 0;
    bool signalled = false;
    bool upWhenSignalled = false;
    // Why the machine cannot run the program traced (it does not let a test
    // trace its child, or refuses the descriptor that would end a hang);
    // empty when it can.
    std::string untraceable;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path);

// The game's folder as the build leaves it: rsc/ and properties/.
void copyGame(const vxtest::AppFolder& app);

// Whether the program is up: the game runs in the process (no longer the
// fork that starts it, which may have threads of a sanitizer's runtime),
// its end signals are caught, and it has started its threads, which it does
// once its window is made.
bool isUp(pid_t pid);

// Whether the program holds a lock on the file or folder at path through a
// descriptor of its own.
bool holdsLockOn(pid_t pid, const std::string& path);

// Whether both stores of the game's save in app's folder hold their record:
// a start on a folder without a save has read it and written it anew.
bool saveWritten(const vxtest::AppFolder& app);

// How runGame runs the game, set as RunOptions().signalWhen(...).sending(...).
struct RunOptions {
    // With when, the signal is sent once the program is up and when, given
    // its process, holds; delay seconds after that with a delay, which only
    // moves where in the program's work the signal lands: the run passes
    // whatever it is.
    std::function<bool(pid_t)> when;
    double delay = 0;
    int signal = SIGTERM;
    int times = 1;  // the signal sent this many times, back to back
    // Each "NAME=value" in place of this process's NAME.
    std::vector<std::string> environment;

    RunOptions& signalWhen(std::function<bool(pid_t)> state)
    {
        when = std::move(state);
        return *this;
    }
    RunOptions& signalOnceUp()
    {
        return signalWhen([](pid_t) { return true; });
    }
    RunOptions& delayedBy(double seconds)
    {
        delay = seconds;
        return *this;
    }
    RunOptions& sending(int sent, int count = 1)
    {
        signal = sent;
        times = count;
        return *this;
    }
    RunOptions& in(std::vector<std::string> changes)
    {
        environment = std::move(changes);
        return *this;
    }
};

// Runs the game in app's folder (the environment names it) on SDL's dummy
// drivers.
GameRun runGame(const vxtest::AppFolder& app, const RunOptions& options = {});
// Runs the game as runGame does, traced from its start, and sends the
// signal at the system call that puts its handler in place, while the
// program is stopped there: long before it is up, however the machine
// orders the two processes. A signal sent before that would find the
// program still being loaded and linked, before any of its code runs, and
// take the signal's default action.
GameRun runGameSignalledOnceCaught(const vxtest::AppFolder& app, int signal);

// What a sanitizer says when it finds a fault.
bool hasSanitizerReport(const std::string& text);

} // namespace game_program
