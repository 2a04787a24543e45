#pragma once
// System calls refused on one thread through a seccomp filter, as a
// container's filter or a file system that cannot do what they ask would
// refuse them. The filter lives and dies with the thread (and is kept by
// what the thread starts), so a test sets it on a thread of its own.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vxtest {

// A system call that fails with error; given an argument (0 to 5), only
// the calls whose argument's low 32 bits are value.
struct SystemCallRefusal {
    long call;
    int error;
    int argument = -1;
    uint32_t value = 0;
};

// From now on each call of refusals fails on the calling thread. Empty when
// done, else why not (no filter is written for this processor, or the
// kernel refused it): a test then skips with that.
std::string refuseOnThisThread(std::initializer_list<SystemCallRefusal> refusals);

}  // namespace vxtest
