// Conformance of the stand-in's folder functions and its disk-fault seam, as
// the record stores rely on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/AppFolder.h"
#include "wince/diskfaults.h"
#include "wince/file.h"
#include "wince/folder.h"

namespace {

namespace fs = std::filesystem;
// A last-error value that no call under test sets; storing it before a call lets a later check
// prove that the call wrote its own error.
constexpr DWORD kSentinel = 0xDEADBEEFu;

// Each test gets a fresh application folder, and TearDown turns the disk fault off again, so a
// fault set in one test cannot reach the next one.
class WinceFolders : public ::testing::Test {
protected:
    void TearDown() override { wince::setDiskFault(wince::DiskFault::None); }

    // Builds the Windows form of a path under the application folder by turning each slash into a
    // backslash. Each byte is widened to one UTF-16 unit on its own, so only ASCII paths come
    // through unchanged.
    std::u16string win(const std::string& relative) const
    {
        std::string path = app.path() + "/" + relative;
        std::u16string out(path.begin(), path.end());
        std::replace(out.begin(), out.end(), u'/', u'\\');
        return out;
    }
    std::string host(const std::string& relative) const { return app.path() + "/" + relative; }
    // Reads the whole file through the host, not through the functions under test. A file that
    // cannot be opened reads as an empty string.
    std::string read(const std::string& relative) const
    {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Lists the names a pattern matches, sorted so that cases compare by content and not by
    // listing order. A pattern that matches nothing returns an empty list and skips the end
    // checks. Otherwise the loop must end with ERROR_NO_MORE_FILES and the handle must close.
    std::vector<std::u16string> find(const std::string& pattern) const
    {
        std::vector<std::u16string> names;
        WIN32_FIND_DATAW data;
        HANDLE handle = FindFirstFileW(win(pattern).c_str(), &data);
        if (handle == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            names.emplace_back(data.cFileName);
        } while (FindNextFileW(handle, &data));
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(handle));
        std::sort(names.begin(), names.end());
        return names;
    }

    vxtest::AppFolder app;
};

TEST_F(WinceFolders, FindMatchesWildcardsWithoutRegardToCase)
{
    // The names differ in case, extension and length, so each pattern keeps some of them and drops
    // others. The name "record-" shows that '*' may match nothing.
    for (const char* name : {"record-1.bin", "RECORD-22.BIN", "record-3.txt", "record-", "other"}) {
        app.write(std::string("f/") + name, "x");
    }
    // This folder fits the .bin patterns, which shows that a search lists folders beside files.
    fs::create_directory(host("f/record-dir.bin"));
    struct Case {
        const char* pattern;
        std::vector<std::u16string> names;
    };
    // The sort compares code units, so upper-case "RECORD-22.BIN" comes before every lower-case
    // name. The '?' matches exactly one character, so "record-?.*" drops the two-digit name. In
    // "*.bin*" the trailing star matches nothing.
    const Case cases[] = {
        {"f/record-*.bin", {u"RECORD-22.BIN", u"record-1.bin", u"record-dir.bin"}},
        {"f/record-?.*", {u"record-1.bin", u"record-3.txt"}},
        {"f/*", {u"RECORD-22.BIN", u"other", u"record-", u"record-1.bin", u"record-3.txt",
                 u"record-dir.bin"}},
        {"f/record-*", {u"RECORD-22.BIN", u"record-", u"record-1.bin", u"record-3.txt",
                        u"record-dir.bin"}},
        {"f/*.bin*", {u"RECORD-22.BIN", u"record-1.bin", u"record-dir.bin"}},
        {"f/nothing*", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find(c.pattern), c.names) << c.pattern;
    }
    WIN32_FIND_DATAW data;
    HANDLE handle = FindFirstFileW(win("f/record-dir*").c_str(), &data);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // A folder's attributes are exactly FILE_ATTRIBUTE_DIRECTORY, with no other bit set.
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(handle);

    // A missing name in an existing folder gives ERROR_FILE_NOT_FOUND. A missing folder gives
    // ERROR_PATH_NOT_FOUND, so the caller can tell which part is absent.
    SetLastError(kSentinel);
    EXPECT_EQ(FindFirstFileW(win("f/nothing*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(win("missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(WinceFolders, FoldersAreMadeAndRemovedOnlyWhenEmpty)
{
    EXPECT_TRUE(CreateDirectoryW(win("a").c_str(), nullptr));
    EXPECT_EQ(GetFileAttributesW(win("a").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    SetLastError(kSentinel);
    // With a trailing backslash the path names the same folder, so a second creation fails because
    // the folder exists, not because the path is bad.
    EXPECT_FALSE(CreateDirectoryW(win("a\\").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(win("missing/a").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // The file is written from the host, so the folder is no longer empty and RemoveDirectoryW
    // must refuse it.
    app.write("a/file", "x");
    EXPECT_EQ(GetFileAttributesW(win("a/file").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(RemoveDirectoryW(win("a").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFileW(win("a").c_str())) << "a folder is no file";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileW(win("a/file").c_str()));
    // A second delete of the same file fails, because the first delete really removed it.
    EXPECT_FALSE(DeleteFileW(win("a/file").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RemoveDirectoryW(win("a").c_str()));
    EXPECT_EQ(GetFileAttributesW(win("a").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WinceFolders, MoveReplacesOnlyWhenAsked)
{
    app.write("old", "old bytes");
    app.write("new", "new bytes");
    SetLastError(kSentinel);
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused and keeps its old bytes.
    EXPECT_FALSE(MoveFileExW(win("new").c_str(), win("old").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(read("old"), "old bytes");
    EXPECT_TRUE(MoveFileExW(win("new").c_str(), win("old").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(read("old"), "new bytes");
    EXPECT_FALSE(fs::exists(host("new")));
    fs::create_directory(host("folder"));
    // A folder can be moved too, and its source path may end in a backslash.
    EXPECT_TRUE(MoveFileExW(win("folder\\").c_str(), win("renamed").c_str(),
                            MOVEFILE_WRITE_THROUGH));
    EXPECT_TRUE(fs::is_directory(host("renamed")));
    EXPECT_FALSE(MoveFileExW(win("absent").c_str(), win("x").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A failed call keeps, beside its Windows code, the host's words for why it
// failed, which may say more than the code; an error set by SetLastError
// has none, whatever the error before it had.
TEST_F(WinceFolders, AFailedCallKeepsTheHostsReasonBesideItsCode)
{
    app.write("file", "x");
    app.write("busy/inside", "x");
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
        const char* reason;
    } cases[] = {
        {"a folder in a missing folder",
         [&] { return CreateDirectoryW(win("missing/a").c_str(), nullptr); },
         ERROR_PATH_NOT_FOUND, "No such file or directory"},
        {"a folder in a file", [&] { return CreateDirectoryW(win("file/a").c_str(), nullptr); },
         ERROR_PATH_NOT_FOUND, "Not a directory"},
        {"a file in a file",
         [&] {
             HANDLE file = CreateFileW(win("file/a").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
             // A failed open returns false without calling CloseHandle. A successful open returns
             // the result of the close.
             return file != INVALID_HANDLE_VALUE && CloseHandle(file);
         },
         ERROR_PATH_NOT_FOUND, "Not a directory"},
        {"a folder deleted as a file", [&] { return DeleteFileW(win("busy").c_str()); },
         ERROR_ACCESS_DENIED, "Is a directory"},
        {"a move onto a file kept",
         [&] { return MoveFileExW(win("busy").c_str(), win("file").c_str(), 0); },
         ERROR_ALREADY_EXISTS, "File exists"},
        {"SetLastError",
         [] {
             SetLastError(ERROR_ACCESS_DENIED);
             return FALSE;
         },
         ERROR_ACCESS_DENIED, ""},
    };
    // Each case starts after a failed RemoveDirectoryW has stored a known reason. The case must
    // replace that reason, not leave it in place. The SetLastError case shows that the reason is
    // cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RemoveDirectoryW(win("busy").c_str()));
        ASSERT_EQ(wince::lastErrorReason(), "Directory not empty") << "the error before";
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(wince::lastErrorReason(), c.reason);
    }
}

TEST_F(WinceFolders, FlushedWritesAndTheFaultSeam)
{
    // Creates, writes and flushes one file, and reports the outcome as text. The text is "ok", or
    // "no file" if the create fails, or else the error as a decimal number, the host's reason and
    // the byte count WriteFile reported.
    auto writeFile = [&](const char* name, const char* bytes, DWORD count) {
        HANDLE file = CreateFileW(win(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return std::string("no file");
        }
        DWORD written = kSentinel;
        // Because of &&, the flush runs only after a successful write.
        BOOL ok = WriteFile(file, bytes, count, &written, nullptr) && FlushFileBuffers(file);
        // The error and reason are read before CloseHandle, so they belong to the failed write or
        // flush and not to the close.
        DWORD error = GetLastError();
        std::string reason = wince::lastErrorReason();
        CloseHandle(file);
        return ok ? std::string("ok")
                  : "failed " + std::to_string(error) + " (" + reason + ") after " +
                        std::to_string(written);
    };
    wince::setDiskFault(wince::DiskFault::None);
    EXPECT_EQ(writeFile("plain", "abcdef", 6), "ok");
    // With no fault set, each of create, write and flush counts as one disk step.
    EXPECT_EQ(wince::diskSteps(), 3u) << "create, write, flush";

    // The create succeeds, since the result is not "no file". The write then reports 0 bytes, so
    // the file stays empty.
    wince::setDiskFault(wince::DiskFault::Full);
    EXPECT_EQ(writeFile("full", "abcdef", 6), "failed 112 (No space left on device) after 0")
        << "as the host's full disk says it";
    EXPECT_EQ(read("full"), "");

    // With 0 even the create fails, as the last case shows. With 1 the create passes, and the
    // write stops after 3 of its 6 bytes.
    wince::setDiskFault(wince::DiskFault::Halt, 1);
    EXPECT_EQ(writeFile("torn", "abcdef", 6), "failed 5 () after 3")
        << "a stopped process gives no reason";
    EXPECT_EQ(read("torn"), "abc") << "a write cut short leaves part of its bytes";
    // After the halt every later call fails, so even a delete leaves the file on the host.
    EXPECT_FALSE(DeleteFileW(win("torn").c_str())) << "nothing more reaches the disk";
    EXPECT_TRUE(fs::exists(host("torn")));
    wince::setDiskFault(wince::DiskFault::Halt, 0);
    EXPECT_EQ(writeFile("never", "x", 1), "no file");
    EXPECT_FALSE(fs::exists(host("never")));
}

}  // namespace
