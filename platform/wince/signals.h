#pragma once
// The signals that ask a program to end: SIGTERM, SIGINT and SIGHUP.

#include <chrono>

namespace wince {

// An end signal this soon after the first is the same request again.
constexpr std::chrono::milliseconds kRepeatedEndSignalGrace{1000};

// From now on an end signal closes the program's first window, as the user's
// close does, so the program ends through its ordinary exit. A signal that
// comes before the window exists is kept until the message loop first looks
// for input. A repeat within kRepeatedEndSignalGrace of the first is the same
// request and changes nothing; a later one, while the first has not yet
// ended the program, ends it at once by the signal's default action (a
// program stuck before its message loop looks again still ends). A signal
// that the program was started with ignored stays ignored, and one that it
// was started with blocked stays blocked. Called first thing in main, before
// any thread is made.
void catchEndSignals();

}  // namespace wince
