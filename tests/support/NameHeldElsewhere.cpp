#include "support/NameHeldElsewhere.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "wince/mutex.h"

namespace vxtest {

NameHeldElsewhere::NameHeldElsewhere(const std::u16string& name, const Environment& environment)
{
    if (pipe(ready_) != 0 || pipe(release_) != 0) {
        return;
    }
    child_ = fork();
    if (child_ == 0) {
        // Each side keeps only its ends: a side that dies is then seen at
        // once, as the end of its pipe.
        close(ready_[0]);
        close(release_[1]);
        for (const auto& [variable, value] : environment) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        char byte = mutex && GetLastError() == ERROR_SUCCESS ? 'y' : 'n';
        (void)!write(ready_[1], &byte, 1);
        (void)!read(release_[0], &byte, 1);
        CloseHandle(mutex);
        _exit(0);
    }
    close(ready_[1]);
    close(release_[0]);
    ready_[1] = release_[0] = -1;
    char byte = 0;
    held_ = child_ > 0 && read(ready_[0], &byte, 1) == 1 && byte == 'y';
}

NameHeldElsewhere::~NameHeldElsewhere()
{
    release();
}

void NameHeldElsewhere::release()
{
    // The child goes on at the end of its pipe (a write would raise SIGPIPE
    // here when the child is gone).
    if (release_[1] >= 0) {
        close(release_[1]);
        release_[1] = -1;
    }
    if (child_ > 0) {
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }
    for (int* fd : {&ready_[0], &ready_[1], &release_[0]}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

}  // namespace vxtest
