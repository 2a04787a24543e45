// CreateMutexW: named mutexes across programs through lock files, one in the
// application folder and one in the user's runtime folder (keyed there by
// the application folder too), each named by the mutex name.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "wince/KernelObject.h"
#include "wince/detail/path.h"
#include "wince/detail/text.h"
#include "wince/mutex.h"

namespace {

std::mutex g_lock;
// A lock file this program holds: its path and its locked descriptor.
struct Held {
    std::string path;
    int fd;
};
// A name this program owns: its open handles and the locked files, held
// until the last handle closes or the program exits. A child forked from
// the owner inherits the entry but not the name.
struct Owned {
    int handles;
    std::vector<Held> files;
    pid_t owner;
};
// By the name's key (the lock file in the application folder). Never
// destroyed, so a handle closed late in the exit still finds it.
std::map<std::string, Owned>& g_owned = *new std::map<std::string, Owned>;

// Lets go of a lock file: it is removed while it is still locked, so a
// program that opened it meanwhile finds its lock on a removed file and
// opens again; then the lock ends. Only the file this program locked is
// removed, not one that has taken its name since. A forked child only
// closes its copy of the descriptor: the name stays its parent's.
void release(const Held& held, pid_t owner)
{
    struct stat locked;
    struct stat named;
    if (owner == ::getpid() && ::fstat(held.fd, &locked) == 0 &&
        ::stat(held.path.c_str(), &named) == 0 && locked.st_ino == named.st_ino &&
        locked.st_dev == named.st_dev) {
        ::unlink(held.path.c_str());
    }
    ::close(held.fd);
}

// Gives up an owned name (caller holds g_lock).
void giveUp(std::map<std::string, Owned>::iterator it)
{
    for (const Held& held : it->second.files) {
        release(held, it->second.owner);
    }
    g_owned.erase(it);
}

// At exit, every name still owned is given up as its last close would:
// a program that ends without closing its handles (a fatal error, an exit
// from anywhere) leaves no lock file behind.
void releaseAllAtExit()
{
    std::lock_guard guard(g_lock);
    while (!g_owned.empty()) {
        giveUp(g_owned.begin());
    }
}

// A handle of a name this program owns, or of no name (empty).
class MutexObject final : public KernelObject {
public:
    explicit MutexObject(std::string lockFile) : lockFile_(std::move(lockFile)) {}

protected:
    ~MutexObject() override
    {
        std::lock_guard guard(g_lock);
        auto it = g_owned.find(lockFile_);
        if (it != g_owned.end() && --it->second.handles == 0) {
            giveUp(it);
        }
    }

private:
    std::string lockFile_;
};

// A folder of this user's that nobody else may write to.
bool isPrivateFolder(const std::string& folder)
{
    struct stat info;
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// The folder of the lock files: the user's runtime folder, else a private
// folder of the user's in the temporary folder (made when missing). Empty,
// with the reason, when neither can be used.
std::string lockFolder(std::string* why)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && isPrivateFolder(runtime)) {
        return runtime;
    }
    const char* temporary = std::getenv("TMPDIR");
    if (!temporary || temporary[0] != '/') {
        temporary = "/tmp";
    }
    std::string folder = std::string(temporary) + "/vexalon-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *why = folder + ": " + std::strerror(errno);
        return {};
    }
    if (!isPrivateFolder(folder)) {
        *why = folder + ": not a folder of this user's alone";
        return {};
    }
    return folder;
}

// The application folder, resolved so that each way of naming it gives
// the same path.
std::string applicationFolder()
{
    std::error_code error;
    std::string application = wince_path::applicationFolder();
    std::filesystem::path canonical = std::filesystem::weakly_canonical(application, error);
    return error ? application : canonical.string();
}

// The lock file of a name: the name with everything but letters, digits,
// '-' and '.' made '_' and cut to 64 characters, then a hash of the whole
// name (so "Local\\Game" is "Local_Game-<16 hex digits>.lock"). In a
// folder shared by every application folder, the hash takes in the
// application folder too.
std::string lockFileFor(const std::string& folder, const std::u16string& name, bool shared)
{
    std::string utf8 = wince_text::toUtf8(name);
    std::string hashed = shared ? applicationFolder() + '\0' + utf8 : utf8;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : hashed) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::string file;
    for (char c : utf8.substr(0, 64)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.';
        file += plain ? c : '_';
    }
    char digits[17];
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(hash));
    return folder + "/" + (shared ? "" : ".") + file + "-" + digits + ".lock";
}

// The name's lock file in the application folder itself: every copy
// started from the folder finds it, whatever its environment or user and
// whichever path reaches the folder.
std::string folderLockFileFor(const std::u16string& name)
{
    return lockFileFor(applicationFolder(), name, false);
}

// Opens and locks the lock file: its descriptor, -1 when another program
// holds it, -2 (errno set) when it cannot be made. It is made readable by
// all whatever the umask, and one that another user made is opened for
// reading, which is enough to lock it.
int lockFile(const std::string& path)
{
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            (void)::fchmod(fd, 0644);  // refused on another user's file, which is so already
        } else if (errno == EACCES) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0 && errno == ENOENT) {
                errno = EACCES;  // the folder cannot be written
            }
        }
        if (fd < 0) {
            return -2;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        // Its last owner may have removed the file between our open and our
        // lock: then the lock is on a file nobody else can find.
        struct stat locked;
        struct stat named;
        if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
            locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
            return fd;
        }
        ::close(fd);
    }
}

// The name's lock files: the runtime folder's (left out, with the reason in
// why, when there is none) and the application folder's.
std::vector<std::string> lockFiles(const std::u16string& name, std::string* why)
{
    std::vector<std::string> files;
    std::string folder = lockFolder(why);
    if (!folder.empty()) {
        files.push_back(lockFileFor(folder, name, true));
    }
    files.push_back(folderLockFileFor(name));
    return files;
}

}  // namespace

namespace wince {

std::vector<std::string> lockFilesOf(const char16_t* name)
{
    std::string why;
    return lockFiles(name ? name : u"", &why);
}

}  // namespace wince

// ---- CreateMutexW -----------------------------------------------------------
// The name is owned by the program that locks every lock file of it that can
// be made; it fails only when none can.
HANDLE CreateMutexW(LPVOID, BOOL, LPCWSTR name)
{
    std::u16string key = name ? name : u"";
    std::lock_guard guard(g_lock);
    if (key.empty()) {
        return KernelObject::openHandle(new MutexObject(""));
    }
    std::string ownedKey = folderLockFileFor(key);
    auto owned = g_owned.find(ownedKey);
    if (owned != g_owned.end()) {
        ++owned->second.handles;
        HANDLE handle = KernelObject::openHandle(new MutexObject(ownedKey));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    std::string why;
    std::vector<std::string> files = lockFiles(key, &why);
    bool noFolder = files.size() == 1;
    std::vector<Held> held;
    for (const std::string& path : files) {
        int fd = lockFile(path);
        if (fd == -1) {  // another program of this folder owns the name
            for (const Held& mine : held) {
                release(mine, ::getpid());
            }
            HANDLE handle = KernelObject::openHandle(new MutexObject(""));
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
        if (fd == -2) {
            why += (why.empty() ? "" : "; ") + path + ": " + std::strerror(errno);
            continue;
        }
        held.push_back({path, fd});
    }
    if (held.empty()) {
        std::fprintf(stderr, "CreateMutexW: no lock file for \"%s\": %s\n",
                     wince_text::toUtf8(key).c_str(), why.c_str());
        SetLastError(noFolder ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    static bool releasesAtExit = std::atexit(&releaseAllAtExit) == 0;
    (void)releasesAtExit;
    g_owned[ownedKey] = Owned{1, std::move(held), ::getpid()};
    SetLastError(ERROR_SUCCESS);
    return KernelObject::openHandle(new MutexObject(ownedKey));
}
