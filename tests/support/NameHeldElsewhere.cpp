#include "support/NameHeldElsewhere.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "wince/mutex.h"

namespace vxtest {

NameHeldElsewhere::NameHeldElsewhere(const std::u16string& name, const Environment& environment,
                                     uid_t user, Wait wait)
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
        Told told;
        HANDLE mutex = nullptr;
        if (user == kThisUser ||
            (setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0)) {
            const char* folder = std::getenv("VEXALON_APP_DIR");
            told.couldWrite = folder && access(folder, W_OK) == 0;
            mutex = CreateMutexW(nullptr, FALSE, name.c_str());
            told.error = mutex ? GetLastError() : kNoHandle;
        }
        (void)!write(ready_[1], &told, sizeof(told));
        char byte;
        (void)!read(release_[0], &byte, 1);
        CloseHandle(mutex);
        _exit(0);
    }
    close(ready_[1]);
    close(release_[0]);
    ready_[1] = release_[0] = -1;
    if (wait == Wait::ForTheName) {
        told();
    }
}

const NameHeldElsewhere::Told& NameHeldElsewhere::told()
{
    if (!heard_) {
        heard_ = true;
        Told told;
        if (child_ > 0 && read(ready_[0], &told, sizeof(told)) == sizeof(told)) {
            told_ = told;
        }
    }
    return told_;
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
