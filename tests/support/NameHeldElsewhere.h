#pragma once
// A named mutex owned by another process from the start, so a test knows of
// it only through its lock files.

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace vxtest {

// A forked process that makes the name in the folder named by
// VEXALON_APP_DIR, with each (variable, value) of environment set first,
// and holds it until release() or destruction.
class NameHeldElsewhere {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    explicit NameHeldElsewhere(const std::u16string& name, const Environment& environment = {});
    ~NameHeldElsewhere();
    NameHeldElsewhere(const NameHeldElsewhere&) = delete;
    NameHeldElsewhere& operator=(const NameHeldElsewhere&) = delete;

    // Whether the other process made the name as its first owner.
    bool held() const { return held_; }
    // Lets the other process close the name and end, and waits for that.
    void release();

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

}  // namespace vxtest
