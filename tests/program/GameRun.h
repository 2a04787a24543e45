// The game program run as a person runs it, headless, on a copy of its
// folder: started, watched, signalled, and its exit code and output read.

#pragma once

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "support/AppFolder.h"

namespace game_program {

struct GameRun {
    int status = -1;      // exit code; -1 when it did not exit by itself
    bool frozen = false;  // killed after kFrozen
    double seconds = 0;
    bool signalled = false;
    bool upWhenSignalled = false;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path);

// The game's folder as the build leaves it: rsc/ and properties/.
void copyGame(const vxtest::AppFolder& app);

// Whether the program has started its second thread: its window is made
// by then, and with it the handling of signals.
bool isUp(pid_t pid);

// Runs the game in app's folder (the environment names it) on SDL's dummy
// drivers. With signalWhen, the signal is sent once the program is up and
// signalWhen, given the seconds since then, holds.
GameRun runGame(const vxtest::AppFolder& app, const std::function<bool(double)>& signalWhen = nullptr,
                int signal = SIGTERM);
// Runs the game as runGame does and sends the signal the moment the
// program catches it (its handler is in place), long before it is up. A
// signal sent before that finds the program still being loaded and linked,
// before any of its code runs, and takes the signal's default action.
GameRun runGameSignalledOnceCaught(const vxtest::AppFolder& app, int signal);

// What a sanitizer says when it finds a fault.
bool hasSanitizerReport(const std::string& text);

} // namespace game_program
