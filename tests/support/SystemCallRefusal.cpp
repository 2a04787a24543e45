/*
 * Builds a classic BPF seccomp program and installs it on the calling thread. The program first
 * checks the architecture field and allows everything when it is not the one the filter was
 * written for. Then, for each refusal in order, it compares the call number and, if one was given,
 * the low word of that argument, and returns the refusal's error on a match. A call that matches
 * no refusal falls through to a final allow.
 */
#include "support/SystemCallRefusal.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vxtest {

namespace {

// The system calls' numbering the filter is written for; 0: none known.
#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kArch = 0;
#endif

sock_filter statement(uint16_t code, uint32_t k)
{
    return BPF_STMT(code, k);
}

sock_filter jump(uint32_t k, uint8_t equal, uint8_t other)
{
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, k, equal, other);
}

}  // namespace

std::string refuseOnThisThread(std::initializer_list<SystemCallRefusal> refusals)
{
    if (kArch == 0) {
        return "no filter is written for this processor";
    }
    constexpr uint16_t kLoad = BPF_LD | BPF_W | BPF_ABS;
    constexpr uint16_t kReturn = BPF_RET | BPF_K;
    // When the architecture matches, the jump's true offset of 1 skips the allow, so the refusals
    // are checked. Calls made under another numbering are let through.
    std::vector<sock_filter> filter = {
        statement(kLoad, offsetof(seccomp_data, arch)),
        jump(kArch, 1, 0),
        statement(kReturn, SECCOMP_RET_ALLOW),
    };
    // Each refusal: the call's number, then its argument's low word (both
    // little-endian processors above), each skipping to the next refusal
    // when it differs.
    for (const SystemCallRefusal& refusal : refusals) {
        bool byArgument = refusal.argument >= 0;
        filter.push_back(statement(kLoad, offsetof(seccomp_data, nr)));
        // The false offset skips this refusal's remaining instructions and lands on the next
        // refusal's load, or on the final allow. That is 3 instructions (argument load, compare,
        // return) when an argument is given, else 1 (the return).
        filter.push_back(jump(static_cast<uint32_t>(refusal.call), 0, byArgument ? 3 : 1));
        if (byArgument) {
            // Each argument is 8 bytes, so argument 2 is read at args + 16. A 32-bit load at that
            // offset gives the low word on these little-endian processors.
            filter.push_back(statement(
                kLoad, offsetof(seccomp_data, args) + 8 * static_cast<uint32_t>(refusal.argument)));
            filter.push_back(jump(refusal.value, 0, 1));
        }
        // The error is masked to SECCOMP_RET_DATA, its low 16 bits, and the refused call then
        // fails with that errno.
        filter.push_back(statement(
            kReturn, SECCOMP_RET_ERRNO | (static_cast<uint32_t>(refusal.error) & SECCOMP_RET_DATA)));
    }
    filter.push_back(statement(kReturn, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // No-new-privileges must be set first, or the kernel refuses a filter from an unprivileged
    // process. The filter is set without thread synchronisation, so only this thread gets it.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        return std::string("the filter cannot be set: ") + std::strerror(errno);
    }
    return "";
}

}  // namespace vxtest
