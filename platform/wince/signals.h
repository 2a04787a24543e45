#pragma once
// The signals that ask a program to end: SIGTERM, SIGINT and SIGHUP.

namespace wince {

// From now on an end signal closes the program's first window, as the user's
// close does, so the program ends through its ordinary exit. A signal that
// comes before the window exists is kept until the message loop first looks
// for input; further signals change nothing. A signal that the program was
// started with ignored stays ignored; one that was blocked is let through.
// Called first thing in main, before any thread is made.
void catchEndSignals();

}  // namespace wince
