#pragma once
// A named mutex owned by another process from the start, so a test knows of
// it only through what that process tells.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vxtest {

// A forked process that makes the name in the folder named by
// VEXALON_APP_DIR, with each (variable, value) of environment set first and,
// given a user, as that user (and the group of that number), and holds it
// until release() or destruction. Made, it has made the name, unless told
// not to wait for that; then the first question waits.
class NameHeldElsewhere {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    static constexpr uid_t kThisUser = static_cast<uid_t>(-1);
    // Last errors of no CreateMutexW: it gave no handle; the process did not
    // get to call it.
    static constexpr uint32_t kNoHandle = 0xBAD;
    static constexpr uint32_t kNotRun = 0xDEADBEEF;
    enum class Wait { ForTheName, No };

    explicit NameHeldElsewhere(const std::u16string& name, const Environment& environment = {},
                               uid_t user = kThisUser, Wait wait = Wait::ForTheName);
    ~NameHeldElsewhere();
    NameHeldElsewhere(const NameHeldElsewhere&) = delete;
    NameHeldElsewhere& operator=(const NameHeldElsewhere&) = delete;

    // The other process's CreateMutexW's last error, or one of the above.
    uint32_t lastError() { return told().error; }
    // Whether the other process made the name as its first owner.
    bool held() { return told().error == 0; }
    // Whether the other process could write to its application folder.
    bool couldWriteFolder() { return told().couldWrite; }
    // Lets the other process close the name and end, and waits for that.
    void release();
    // Turns readable once the other process has made the name or failed to
    // (or has ended), for a test that waits on it beside something else.
    int madeDescriptor() const { return ready_[0]; }

private:
    struct Told {
        uint32_t error = kNotRun;
        bool couldWrite = false;
    };
    // What the other process told, waited for the first time.
    const Told& told();

    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    Told told_;
    bool heard_ = false;
};

}  // namespace vxtest
