#pragma once
// Named mutexes, as far as the single-instance check needs them.

#include <string>
#include <vector>

#include "wince/errors.h"
#include "wince/kernel.h"

// A named mutex exists once per name in the application folder: a second
// CreateMutexW of the name, in this process or in another program started
// from the same folder, gets a handle with ERROR_ALREADY_EXISTS. Programs in
// different folders do not see each other's mutexes. Closing the first
// handle ends the mutex. Waiting on it is not supported. A name has two lock
// files: one in the application folder, which every copy started from the
// folder finds whatever its environment, its user or the path it takes to
// the folder, and one in the user's runtime folder ($XDG_RUNTIME_DIR, else a
// private folder in the temporary folder), which holds where the application
// folder cannot be written. The name is owned by locking each of them that
// can be made; when neither can, the reasons go to standard error and the
// result is null. A lock file lasts while its name is owned: it is removed
// when the last handle closes or the program exits, and one that a killed
// program left behind is taken over by the next program that asks for the
// name.
HANDLE CreateMutexW(LPVOID security, BOOL initialOwner, LPCWSTR name);

namespace wince {

// The lock files that stand for a name in this application folder while a
// program owns it; they are removed when the program closes the name's last
// handle or exits. The one in the runtime folder comes first, and is left
// out when no runtime folder can be used.
std::vector<std::string> lockFilesOf(const char16_t* name);

}  // namespace wince
