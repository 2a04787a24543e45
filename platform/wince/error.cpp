#include <cstring>

#include "wince/detail/disk.h"
#include "wince/kernel.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
// The errno behind lastError; 0 when no host call's failure set it.
thread_local int lastErrno = 0;
}

// ---- GetLastError: the calling thread's last-error word ------------------
DWORD GetLastError()
{
    return lastError;
}

// ---- SetLastError ---------------------------------------------------------
void SetLastError(DWORD error)
{
    lastError = error;
    lastErrno = 0;
}

namespace wince {

std::string lastErrorReason()
{
    return lastErrno != 0 ? std::strerror(lastErrno) : std::string();
}

}  // namespace wince

namespace wince_disk {

BOOL failWith(int error, DWORD code)
{
    lastError = code;
    lastErrno = error;
    return FALSE;
}

BOOL failWith(int error)
{
    return failWith(error, errorFromErrno(error));
}

}  // namespace wince_disk
