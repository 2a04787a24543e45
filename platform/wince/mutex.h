#pragma once
// Named mutexes, as far as the single-instance check needs them.

#include <string>

#include "wince/errors.h"
#include "wince/kernel.h"

// A named mutex exists once per name in the application folder: a second
// CreateMutexW of the name, in this process or in another program started
// from the same folder, gets a handle with ERROR_ALREADY_EXISTS. Programs in
// different folders do not see each other's mutexes. Closing the first
// handle ends the mutex. Waiting on it is not supported. A name has two
// locks: one on the application folder itself, which every copy started
// from the folder finds whatever its environment, its user or the path it
// takes to the folder, and which needs no right to write there; and a lock
// file in the user's runtime folder ($XDG_RUNTIME_DIR, else a private folder
// in the temporary folder), which holds where the application folder cannot
// be opened. The name is owned by taking each of them that can be taken;
// when neither can, the reasons go to standard error and the result is
// null. Nothing is made in the application folder. The lock file lasts
// while its name is owned: it is removed when the last handle closes or the
// program exits, and one that a killed program left behind is taken over by
// the next program that asks for the name.
HANDLE CreateMutexW(LPVOID security, BOOL initialOwner, LPCWSTR name);

namespace wince {

// The lock file that stands for a name of this application folder in the
// runtime folder while a program owns it; it is removed when the program
// closes the name's last handle or exits. Empty when no runtime folder can
// be used.
std::string lockFileOf(const char16_t* name);

// Test seam: the steps of taking a name's lock on its folder at which a
// test may hold a program. FolderBusy: another program holds the folder's
// own lock, and this one waits a moment for it; ByteTaken: this one has
// taken the name's byte and has not yet looked for another program's.
enum class FolderLockStep { FolderBusy, ByteTaken };
// Called at each step (null: none). A forked child keeps it, so a test can
// hold the programs it forks.
void setFolderLockHook(void (*hook)(FolderLockStep step));

}  // namespace wince
