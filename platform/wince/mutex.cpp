// CreateMutexW: named mutexes across programs through two locks per name,
// one on the application folder itself and one on a lock file in the user's
// runtime folder (keyed there by the application folder's path and the
// name).
//
// The folder's lock: the folder is opened read-only, which anyone who can
// start the program from it can do, whether or not they may write there. A
// folder opens only for reading, so only a shared lock can be put on it: the
// name's lock is a shared lock on one byte of the folder at an offset from
// the name's hash, held through the open description (F_OFD_SETLK). Alone a
// shared lock keeps nobody out, so the byte is taken and then looked at for
// another program's lock, both under an exclusive flock of the folder that
// every program takes for just that. When another program holds that flock
// past a moment, the byte is taken and looked at all the same: a copy that
// holds the name is still found, and the start says that it went without
// the flock. The lock belongs to the folder, not to a path: it holds
// whichever path reaches the folder (moved since, bind-mounted), puts
// nothing in the folder that a clean-up could remove, and ends with the
// descriptor, however the program ends.

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "wince/KernelObject.h"
#include "wince/console.h"
#include "wince/detail/path.h"
#include "wince/detail/text.h"
#include "wince/mutex.h"

namespace {

std::mutex g_lock;
// A name this program owns: its open handles and its two locks, held until
// the last handle closes or the program exits. A child forked from the
// owner inherits the entry but not the name: its copies of the descriptors
// are closed at the fork (a copy would keep the folder's lock after the
// owner gave it up).
struct Owned {
    int handles;
    int folder;        // the application folder, its byte locked; -1 when none
    std::string file;  // the lock file in the runtime folder; empty when none
    int fileFd;        // its locked descriptor; -1 when none
    pid_t owner;
};
// By the name's key (see keyOf). Never destroyed, so a handle closed late in
// the exit still finds it.
std::map<std::string, Owned>& g_owned = *new std::map<std::string, Owned>;

// Lets go of a locked lock file: it is removed while it is still locked, so
// a program that opened it meanwhile finds its lock on a removed file and
// opens again; then the lock ends. Only the file this program locked is
// removed, not one that has taken its name since, and never by a child
// forked from the owner.
void releaseFile(const std::string& path, int fd, pid_t owner)
{
    struct stat locked;
    struct stat named;
    if (owner == ::getpid() && ::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
        locked.st_ino == named.st_ino && locked.st_dev == named.st_dev) {
        ::unlink(path.c_str());
    }
    ::close(fd);
}

// Lets go of a name's locks. Closing the folder's descriptor ends its lock.
void releaseLocks(const Owned& owned)
{
    if (owned.fileFd >= 0) {
        releaseFile(owned.file, owned.fileFd, owned.owner);
    }
    if (owned.folder >= 0) {
        ::close(owned.folder);
    }
}

// Gives up an owned name (caller holds g_lock).
void giveUp(std::map<std::string, Owned>::iterator it)
{
    releaseLocks(it->second);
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

// A fork waits for g_lock, so that the child's copy of the names is whole.
void lockForFork()
{
    g_lock.lock();
}

void unlockAfterFork()
{
    g_lock.unlock();
}

// In the child: the names stay its parent's.
void closeInChild()
{
    for (auto& [key, owned] : g_owned) {
        for (int* fd : {&owned.folder, &owned.fileFd}) {
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        }
    }
    g_lock.unlock();
}

// A handle of a name this program owns, or of no name (empty).
class MutexObject final : public KernelObject {
public:
    explicit MutexObject(std::string key) : key_(std::move(key)) {}

protected:
    ~MutexObject() override
    {
        std::lock_guard guard(g_lock);
        auto it = g_owned.find(key_);
        if (it != g_owned.end() && --it->second.handles == 0) {
            giveUp(it);
        }
    }

private:
    std::string key_;
};

// Why a path failed, from the errno it failed with.
std::string reason(const std::string& path, int error)
{
    return path + ": " + std::strerror(error);
}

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
std::string lockFileFolder(std::string* why)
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
        *why = reason(folder, errno);
        return {};
    }
    if (!isPrivateFolder(folder)) {
        *why = folder + ": not a folder of this user's alone";
        return {};
    }
    return folder;
}

// The application folder's path, resolved so that each way of writing it
// gives the same text.
std::string resolvedApplicationFolder()
{
    std::error_code error;
    std::string application = wince_path::applicationFolder();
    std::filesystem::path canonical = std::filesystem::weakly_canonical(application, error);
    return error ? application : canonical.string();
}

uint64_t hashOf(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// The name's lock file in the runtime folder, which every application
// folder shares: the name with everything but letters, digits, '-' and '.'
// made '_' and cut to 64 characters, then a hash of the application
// folder's path and the whole name (so "Local\\Game" is
// "Local_Game-<16 hex digits>.lock").
std::string lockFileFor(const std::string& runtimeFolder, const std::string& name)
{
    std::string file;
    for (char c : name.substr(0, 64)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.';
        file += plain ? c : '_';
    }
    char digits[17];
    std::snprintf(digits, sizeof(digits), "%016llx",
                  static_cast<unsigned long long>(hashOf(resolvedApplicationFolder() + '\0' + name)));
    return runtimeFolder + "/" + file + "-" + digits + ".lock";
}

// Opens and locks the lock file: its descriptor, -1 when another program
// holds it, -2 (errno set) when it cannot be made.
int lockFile(const std::string& path)
{
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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

// The name's key in this program: the application folder's device and
// inode, whichever path reaches it (its path when it is not open), then the
// name.
std::string keyOf(int folder, const std::string& name)
{
    struct stat info;
    std::string key = folder >= 0 && ::fstat(folder, &info) == 0
                          ? std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                          : resolvedApplicationFolder();
    return key + '\0' + name;
}

// How long the folder's own lock is waited for. Another copy holds it only
// while it takes and checks its byte; held longer, something else holds it
// (a script's flock, a copy stopped in a debugger), and waiting on would
// hang this start with nothing shown.
constexpr int kFolderLockTries = 400;
constexpr useconds_t kFolderLockPause = 5000;  // 2 s in all

void (*g_folderLockHook)(wince::FolderLockStep) = nullptr;

void reachStep(wince::FolderLockStep step)
{
    if (g_folderLockHook) {
        g_folderLockHook(step);
    }
}

// Whether a lock call failed because the folder's file system cannot take
// such a lock on a folder (flock gives EBADF on NFS, the OFD calls EINVAL,
// ENOLCK or EOPNOTSUPP), rather than for this one moment.
bool cannotLockThere(int error)
{
    return error == EBADF || error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

// Why a lock of the folder failed, in words.
std::string lockFailure(const std::string& folderPath, int error)
{
    if (error == EWOULDBLOCK) {
        return folderPath + ": locked by another program";
    }
    if (cannotLockThere(error)) {
        return folderPath + ": its file system cannot take the lock";
    }
    return reason(folderPath, error);
}

// The name's byte of the folder: taken, then looked at for another
// program's lock on it. Taken first, so that two programs that go on
// without the folder's own lock at the same moment at worst both find the
// other, never both miss it.
struct ByteOutcome {
    int result;            // 0 taken, -1 another program holds it, -2 cannot be taken
    int error;             // for -2
    std::string unguarded; // when taken without the folder's own lock: why not
};

ByteOutcome takeByte(int folder, const std::string& name)
{
    struct flock byte = {};
    byte.l_whence = SEEK_SET;
    byte.l_start = static_cast<off_t>(hashOf(name) >> 2);  // an offset a lock can reach
    byte.l_len = 1;
    byte.l_type = F_RDLCK;
    if (::fcntl(folder, F_OFD_SETLK, &byte) != 0) {
        return {-2, errno, {}};
    }
    reachStep(wince::FolderLockStep::ByteTaken);
    struct flock other = byte;
    other.l_type = F_WRLCK;  // in the way of any other program's lock on the byte
    ByteOutcome outcome = {0, 0, {}};
    if (::fcntl(folder, F_OFD_GETLK, &other) != 0) {
        outcome = {-2, errno, {}};
    } else if (other.l_type != F_UNLCK) {
        outcome.result = -1;
    }
    if (outcome.result != 0) {
        // Let go before the folder's flock is, so the next start does not
        // find a byte nobody owns.
        byte.l_type = F_UNLCK;
        ::fcntl(folder, F_OFD_SETLK, &byte);
    }
    return outcome;
}

// Takes the name's byte of the open folder under the folder's own lock,
// which every copy takes for just that, so that of two copies that start at
// once the later finds the earlier's byte. When that lock cannot be had the
// byte is taken all the same, and unguarded says why.
ByteOutcome lockNameOnFolder(int folder, const std::string& folderPath, const std::string& name)
{
    int flockError = 0;
    for (int tries = 1; ::flock(folder, LOCK_EX | LOCK_NB) != 0; ++tries) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || tries == kFolderLockTries) {
            flockError = errno;
            break;
        }
        reachStep(wince::FolderLockStep::FolderBusy);
        ::usleep(kFolderLockPause);
    }
    ByteOutcome outcome = takeByte(folder, name);
    if (flockError != 0) {
        outcome.unguarded = lockFailure(folderPath, flockError);
    } else {
        ::flock(folder, LOCK_UN);
    }
    return outcome;
}

}  // namespace

namespace wince {

std::string lockFileOf(const char16_t* name)
{
    std::string why;
    std::string folder = lockFileFolder(&why);
    return folder.empty() ? folder : lockFileFor(folder, wince_text::toUtf8(name ? name : u""));
}

void setFolderLockHook(void (*hook)(FolderLockStep))
{
    g_folderLockHook = hook;
}

}  // namespace wince

// ---- CreateMutexW -----------------------------------------------------------
// The name is owned by the program that takes each of its two locks that can
// be taken; it fails only when neither can.
HANDLE CreateMutexW(LPVOID, BOOL, LPCWSTR name)
{
    std::string utf8 = wince_text::toUtf8(name ? name : u"");
    std::lock_guard guard(g_lock);
    if (utf8.empty()) {
        return KernelObject::openHandle(new MutexObject(""));
    }
    // Before the first lock, so that no fork can come between.
    static const bool registered = [] {
        std::atexit(&releaseAllAtExit);
        ::pthread_atfork(&lockForFork, &unlockAfterFork, &closeInChild);
        return true;
    }();
    (void)registered;
    std::string folderPath = wince_path::applicationFolder();
    int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string folderWhy = folder < 0 ? reason(folderPath, errno) : std::string();
    std::string key = keyOf(folder, utf8);
    auto owned = g_owned.find(key);
    if (owned != g_owned.end()) {
        if (folder >= 0) {
            ::close(folder);
        }
        ++owned->second.handles;
        HANDLE handle = KernelObject::openHandle(new MutexObject(key));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    Owned taken{1, -1, "", -1, ::getpid()};
    // Another program of this folder owns the name.
    auto refused = [&] {
        taken.folder = folder;
        releaseLocks(taken);
        HANDLE handle = KernelObject::openHandle(new MutexObject(""));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    };
    std::string runtimeWhy;
    std::string runtimeFolder = lockFileFolder(&runtimeWhy);
    if (!runtimeFolder.empty()) {
        taken.file = lockFileFor(runtimeFolder, utf8);
        taken.fileFd = lockFile(taken.file);
        if (taken.fileFd == -1) {
            return refused();
        }
        if (taken.fileFd == -2) {
            runtimeWhy = reason(taken.file, errno);
        }
    }
    std::string unguarded;
    if (folder >= 0) {
        ByteOutcome outcome = lockNameOnFolder(folder, folderPath, utf8);
        if (outcome.result == -1) {
            return refused();
        }
        if (outcome.result == -2) {
            folderWhy = lockFailure(folderPath, outcome.error);
            ::close(folder);
            folder = -1;
        } else {
            unguarded = outcome.unguarded;
        }
    }
    taken.folder = folder;
    if (taken.fileFd < 0 && taken.folder < 0) {
        std::fprintf(stderr, "%s\n",
                     wince::consoleText("CreateMutexW: no lock for \"" + utf8 + "\": " +
                                        runtimeWhy + "; " + folderWhy)
                         .c_str());
        SetLastError(runtimeFolder.empty() ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (taken.fileFd < 0) {
        taken.file.clear();
    }
    if (taken.folder < 0) {
        std::fprintf(stderr, "%s\n",
                     wince::consoleText("CreateMutexW: \"" + utf8 + "\" is locked in " +
                                        runtimeFolder + " only, not in its folder: " + folderWhy +
                                        "; copies started with another runtime folder are not "
                                        "kept out")
                         .c_str());
    }
    if (!unguarded.empty()) {
        std::fprintf(stderr, "%s\n",
                     wince::consoleText("CreateMutexW: \"" + utf8 +
                                        "\" was taken in its folder without the folder's own "
                                        "lock: " + unguarded)
                         .c_str());
    }
    g_owned[key] = std::move(taken);
    SetLastError(ERROR_SUCCESS);
    return KernelObject::openHandle(new MutexObject(key));
}
