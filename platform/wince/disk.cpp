// errno to Windows error codes, opening regular files only, and the
// disk-fault test seam.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "wince/detail/disk.h"
#include "wince/diskfaults.h"
#include "wince/errors.h"
#include "wince/kernel.h"

namespace {

std::atomic<wince::DiskFault> g_fault{wince::DiskFault::None};
std::atomic<uint32_t> g_from{0};
std::atomic<uint32_t> g_steps{0};
std::atomic<void (*)()> g_watch{nullptr};

}  // namespace

namespace wince {

void setDiskFault(DiskFault fault, uint32_t fromStep)
{
    g_fault = DiskFault::None;
    g_steps = 0;
    g_from = fromStep;
    g_fault = fault;
}

uint32_t diskSteps()
{
    return g_steps;
}

void setDiskStepWatch(void (*watch)())
{
    g_watch = watch;
}

}  // namespace wince

namespace wince_disk {

int openRegular(const std::string& path, int flags, mode_t mode)
{
    // Non-blocking, so that a FIFO's open returns at once (for writing with
    // no reader it fails with ENXIO there); blocking again once the file is
    // known to be regular.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    } else if (!(flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool isRegularFile(const std::string& path)
{
    int fd = openRegular(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

DWORD errorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    default:
        return ERROR_ACCESS_DENIED;
    }
}

bool allow(Change change)
{
    uint32_t step = g_steps.fetch_add(1);
    if (void (*watch)() = g_watch.load()) {
        watch();
    }
    switch (g_fault.load()) {
    case wince::DiskFault::None:
        return true;
    case wince::DiskFault::Halt:
        if (step < g_from) {
            return true;
        }
        SetLastError(ERROR_ACCESS_DENIED);  // no reason: a stopped process says none
        return false;
    case wince::DiskFault::Full:
        if (change != Change::Write || step < g_from) {
            return true;
        }
        return failWith(ENOSPC);  // as the host's full disk says it
    }
    return true;
}

bool halted()
{
    return g_fault.load() == wince::DiskFault::Halt;
}

}  // namespace wince_disk
