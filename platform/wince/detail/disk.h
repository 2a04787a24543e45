#pragma once
// Inside the file stand-ins: errno to Windows error codes, opening regular
// files only, and the test seam's gate in front of every change to the disk
// (see wince/diskfaults.h).

#include <sys/types.h>

#include <string>

#include "wince/types.h"

namespace wince_disk {

// open(2) of a host path that takes a regular file only: a FIFO, a socket, a
// device or a folder is refused without waiting for a FIFO's other end
// (errno EISDIR for a folder, ENXIO for the others); -1 with errno set.
// O_CLOEXEC is always added.
int openRegular(const std::string& path, int flags, mode_t mode = 0);
// Whether the path names a regular file, found as openRegular finds it (for
// libraries that open the file by name themselves).
bool isRegularFile(const std::string& path);

// The Windows error code for an errno value.
DWORD errorFromErrno(int error);
// A host call's failure as the calling thread's last error: the errno's
// Windows code, or `code`, with the errno kept as its reason
// (wince::lastErrorReason; both in error.cpp). FALSE, for the caller to
// return.
BOOL failWith(int error);
BOOL failWith(int error, DWORD code);

enum class Change { Create, Write, Flush, Move, Delete, MakeFolder, RemoveFolder };

// Counts one change; false with the last error set when the seam makes it
// fail (nothing may then reach the disk).
bool allow(Change change);
// True while the seam stands for a stopped process: a write refused by
// allow() still puts half its bytes on the disk, as a write cut short does.
bool halted();

}  // namespace wince_disk
