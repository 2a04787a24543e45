// Folders and directory entries: CreateDirectoryW, RemoveDirectoryW,
// DeleteFileW, MoveFileExW, GetFileAttributesW, FindFirstFileW,
// FindNextFileW, FindClose.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "wince/KernelObject.h"
#include "wince/detail/disk.h"
#include "wince/detail/path.h"
#include "wince/detail/text.h"
#include "wince/file.h"
#include "wince/folder.h"

namespace {

using wince_disk::failWith;

// The host path without trailing slashes, so that a folder named with a
// trailing backslash is the folder itself.
std::string hostPath(LPCWSTR path)
{
    std::string host = wince_path::toHost(path);
    // The size check keeps a lone "/" as the root; otherwise every trailing slash goes, so "a/b//"
    // becomes "a/b" and names the folder itself.
    while (host.size() > 1 && host.back() == '/') {
        host.pop_back();
    }
    return host;
}

std::string parentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // A slash at index 0 means a child of the root: "/a" gives "/", while "/a/b" gives "/a".
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Makes the folder's list of entries durable.
bool syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Opening a folder read-only is enough for fsync; the result tells MoveFileExW whether the
    // entries are durable.
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool invalidPath(LPCWSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

// Matches '*' and '?' over UTF-16 units, ASCII letters without case.
bool matches(std::u16string_view pattern, std::u16string_view name)
{
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    // Greedy matching that backtracks to the last '*': starP is that star's index in the pattern
    // and starN the name index it was tried at. Example: "*.TXT" against "a.txt": the star is
    // taken at n=0, '.' fails against 'a', so the star swallows one unit (n=1) and the rest match
    // without case.
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "abc*" matches "abc"; any other pattern left over
    // means no match.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

DWORD attributesOf(const std::string& path, const struct stat& info)
{
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (::access(path.c_str(), W_OK) != 0) {
        // Write access is checked for the calling process, not from the mode bits. A read-only
        // file loses NORMAL, while a read-only folder keeps DIRECTORY with READONLY added.
        attributes = (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY;
    }
    return attributes;
}

// The matches of one FindFirstFileW, handed out one by one.
class FindObject final : public KernelObject {
public:
    // A snapshot taken when FindFirstFileW runs; next is the index of the entry to hand out next.
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

}  // namespace

// ---- CreateDirectoryW: the new folder is on the disk when it returns ---------
BOOL CreateDirectoryW(LPCWSTR path, LPVOID)
{
    // The path is checked before the step is counted, so a bad argument never uses up a disk step.
    if (invalidPath(path) || !wince_disk::allow(wince_disk::Change::MakeFolder)) {
        return FALSE;
    }
    std::string host = hostPath(path);
    if (::mkdir(host.c_str(), 0755) != 0) {
        int error = errno;
        // A missing parent is a path not found, as a parent that is a file.
        return error == ENOENT ? failWith(error, ERROR_PATH_NOT_FOUND) : failWith(error);
    }
    // The new entry is made durable in the parent, but a failed sync is not reported: the call
    // succeeds once mkdir has.
    syncFolder(parentOf(host));
    return TRUE;
}

// ---- RemoveDirectoryW ---------------------------------------------------------
BOOL RemoveDirectoryW(LPCWSTR path)
{
    if (invalidPath(path) || !wince_disk::allow(wince_disk::Change::RemoveFolder)) {
        return FALSE;
    }
    if (::rmdir(hostPath(path).c_str()) != 0) {
        // rmdir may report a non-empty folder as either EEXIST or ENOTEMPTY; both become ENOTEMPTY
        // and so ERROR_DIR_NOT_EMPTY.
        return failWith(errno == EEXIST ? ENOTEMPTY : errno);
    }
    return TRUE;
}

// ---- DeleteFileW --------------------------------------------------------------
BOOL DeleteFileW(LPCWSTR path)
{
    if (invalidPath(path) || !wince_disk::allow(wince_disk::Change::Delete)) {
        return FALSE;
    }
    std::string host = hostPath(path);
    struct stat info;
    // lstat does not follow links, so a link to a folder is unlinked as a link; a real folder
    // fails with EISDIR, which maps to access denied.
    if (::lstat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return failWith(EISDIR);
    }
    if (::unlink(host.c_str()) != 0) {
        return failWith(errno);
    }
    return TRUE;
}

// ---- MoveFileExW: one rename; write-through syncs the folders --------------
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags)
{
    if (invalidPath(existing) || invalidPath(newName) ||
        !wince_disk::allow(wince_disk::Change::Move)) {
        return FALSE;
    }
    std::string from = hostPath(existing);
    std::string to = hostPath(newName);
    struct stat info;
    // A missing source is reported from this call first (ENOENT, file not found), before the
    // target is looked at.
    if (::lstat(from.c_str(), &info) != 0) {
        return failWith(errno);
    }
    // lstat also counts a dangling link at the target as existing, giving ERROR_ALREADY_EXISTS.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(to.c_str(), &info) == 0) {
        return failWith(EEXIST);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return failWith(errno);
    }
    if (flags & MOVEFILE_WRITE_THROUGH) {
        std::string folder = parentOf(to);
        bool synced = syncFolder(folder);
        if (parentOf(from) != folder) {
            // When the move crosses folders both are synced; either failing leaves synced false,
            // and the rename itself is not undone.
            synced = syncFolder(parentOf(from)) && synced;
        }
        if (!synced) {
            return failWith(errno);
        }
    }
    return TRUE;
}

// ---- GetFileAttributesW ---------------------------------------------------------
DWORD GetFileAttributesW(LPCWSTR path)
{
    if (invalidPath(path)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string host = hostPath(path);
    struct stat info;
    // Unlike DeleteFileW this follows links, so a dangling link fails with file not found.
    if (::stat(host.c_str(), &info) != 0) {
        failWith(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(host, info);
}

// ---- FindFirstFileW: every match is gathered at once --------------------------
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data)
{
    if (invalidPath(pattern) || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view whole(pattern);
    // Splits at the last separator of either kind: "dir\*.txt" gives folder "dir\" and pattern
    // "*.txt"; with no separator the folder is ".".
    size_t cut = whole.find_last_of(u"\\/");
    std::u16string_view namePattern =
        cut == std::u16string_view::npos ? whole : whole.substr(cut + 1);
    std::u16string folderPath(cut == std::u16string_view::npos ? std::u16string_view(u".")
                                                               : whole.substr(0, cut + 1));
    std::string folder = hostPath(folderPath.c_str());
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        // Every opendir failure is reported as path not found, with the host's errno kept as the
        // reason.
        failWith(errno, ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto* find = new FindObject;
    while (dirent* entry = ::readdir(dir)) {
        std::string hostName = entry->d_name;
        if (hostName == "." || hostName == "..") {
            continue;
        }
        std::u16string name = wince_text::fromUtf8(hostName);
        // cFileName holds MAX_PATH units with its terminator, so longer names are skipped; found{}
        // is zeroed, so the copy below stays terminated.
        if (name.size() >= MAX_PATH || !matches(namePattern, name)) {
            continue;
        }
        // Avoids a double slash when the folder is the root "/".
        std::string full = folder + (folder.back() == '/' ? "" : "/") + hostName;
        struct stat info;
        if (::stat(full.c_str(), &info) != 0) {
            continue;  // gone meanwhile, or a dangling link
        }
        WIN32_FIND_DATAW found{};
        found.dwFileAttributes = attributesOf(full, info);
        // Folders always report size 0, whatever st_size says.
        uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
        found.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        found.nFileSizeLow = static_cast<DWORD>(size);
        std::copy(name.begin(), name.end(), found.cFileName);
        find->entries.push_back(found);
    }
    ::closedir(dir);
    if (find->entries.empty()) {
        // No handle was opened, so this release drops the object created above.
        find->release();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = find->entries[find->next++];
    return KernelObject::openHandle(find);
}

// ---- FindNextFileW --------------------------------------------------------------
BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data)
{
    auto* find = KernelObject::referenceAs<FindObject>(handle);
    if (!find) {
        // A handle that is not a find object gives FALSE; no error code is set here.
        return FALSE;
    }
    BOOL ok = FALSE;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
    } else if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
    } else {
        *data = find->entries[find->next++];
        ok = TRUE;
    }
    find->release();
    return ok;
}

// ---- FindClose ------------------------------------------------------------------
BOOL FindClose(HANDLE handle)
{
    auto* find = KernelObject::referenceAs<FindObject>(handle);
    if (!find) {
        return FALSE;
    }
    // This balances the reference taken above before the handle is closed.
    find->release();
    return KernelObject::closeHandle(handle) ? TRUE : FALSE;
}
