// The file, mutex, message-queue, registry and shell stand-ins.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/AppFolder.h"
#include "support/HalTestSupport.h"
#include "support/NameHeldElsewhere.h"
#include "wince/file.h"
#include "wince/mutex.h"
#include "wince/power.h"
#include "wince/registry.h"
#include "wince/shell.h"
#include "wince/testing.h"

namespace {

using vxtest::AppFolder;

// Builds a Windows path from the application folder's host path by turning each slash into a
// backslash and widening each byte. The tail must start with its own separator.
std::u16string windowsPath(const AppFolder& app, const std::u16string& tail)
{
    std::u16string path;
    for (char c : app.path()) {
        path += c == '/' ? u'\\' : static_cast<char16_t>(c);
    }
    return path + tail;
}

TEST(Files, WindowsPathsReachTheFolderWithoutRegardToCase)
{
    AppFolder app;
    // The file is stored in mixed case on the host. The opens below use other cases.
    app.write("Data/Level.BIN", "abcdefgh");
    HANDLE file = CreateFileW(windowsPath(app, u"\\data\\level.bin").c_str(), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 8u);
    // SetFilePointer returns the new position counted from the start, so after moving to 2 the
    // read gets the last six bytes.
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_BEGIN), 2u);
    char buffer[16] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, 16, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "cdefgh");
    // A read at the end succeeds and returns zero bytes. End of file is not an error here.
    EXPECT_TRUE(ReadFile(file, buffer, 16, &read, nullptr));
    EXPECT_EQ(read, 0u);  // at the end
    // Moving -3 from the end of an 8-byte file gives position 5.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 5u);
    EXPECT_TRUE(CloseHandle(file));
    // A relative path starts at the application folder.
    file = CreateFileW(u"DATA\\LEVEL.BIN", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // An open that may create also finds the file by another case, rather
    // than making a second one beside it.
    file = CreateFileW(windowsPath(app, u"\\Data\\level.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                       OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "AB", 2, &written, nullptr));
    CloseHandle(file);
    // Only the original mixed-case file exists on the host. Its first two bytes were overwritten,
    // and OPEN_ALWAYS did not truncate the rest.
    std::ifstream in(app.path() + "/Data/Level.BIN");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ABcdefgh");
    EXPECT_FALSE(std::filesystem::exists(app.path() + "/Data/level.bin"));
}

TEST(Files, CreationModesAndTheirErrors)
{
    AppFolder app;
    std::u16string path = windowsPath(app, u"\\new.txt");
    // The sentinel shows that the failed open set its own error.
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "xyz", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    CloseHandle(file);
    // A second CREATE_NEW on an existing file fails with ERROR_ALREADY_EXISTS and returns no
    // handle.
    EXPECT_EQ(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(CreateFileW(windowsPath(app, u"\\").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          0, nullptr),
              INVALID_HANDLE_VALUE);  // a folder is not a file
    // A null handle gives INVALID_FILE_SIZE, and the last error tells why.
    EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Files, ModuleFileIsInTheApplicationFolder)
{
    AppFolder app;
    char16_t path[512];
    // The count returned is the number of characters in the path, so it sizes the string without
    // the terminator.
    DWORD n = GetModuleFileNameW(nullptr, path, 512);
    std::u16string module(path, n);
    std::u16string folder = windowsPath(app, u"\\");
    // The module path starts with the folder and its backslash and has no later backslash, so the
    // module sits directly in the application folder.
    EXPECT_EQ(module.substr(0, folder.size()), folder);
    EXPECT_EQ(module.find(u'\\', folder.size()), std::u16string::npos);
    // With room for 3 units the call writes two characters and a terminator and returns the full
    // size, 3, to show the path was cut short. The fourth unit keeps its '#'.
    char16_t small[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 3), 3u);  // cut short
    EXPECT_EQ(small[2], 0);
    EXPECT_EQ(small[3], u'#');
}

TEST(Files, WideLinesFromUtf8Text)
{
    AppFolder app;
    app.write("text.txt",
              "one\r\nt\xC3\xA9\n\xF0\x9F\x98\x80x\n\xFF\nlast\xED\xA0\x80\xF4\x90\x80\x80z");
    FILE* file = _wfopen(windowsPath(app, u"\\TEXT.TXT").c_str(), u"rt");
    ASSERT_NE(file, nullptr);
    char16_t buffer[3];  // room for two characters
    std::vector<std::u16string> pieces;
    // Each fgetws call stops after a newline or when two units fill the buffer. Each result
    // becomes one piece, so the list shows where every read stopped.
    while (fgetws(buffer, 3, file)) {
        pieces.emplace_back(buffer);
    }
    std::fclose(file);
    // The carriage return is kept as text, so "rt" does not join CR LF here. A character that
    // needs a surrogate pair fills one read by itself. The lone x that follows it starts the next
    // piece.
    std::vector<std::u16string> expected = {
        u"on", u"e\r", u"\n", u"t\u00E9", u"\n",
        u"\U0001F600",  // the pair is never split
        u"x\n", u"\uFFFD\n", u"la", u"st",
        // Bad bytes are one U+FFFD each, none lost to a small buffer.
        u"\uFFFD\uFFFD", u"\uFFFD\uFFFD", u"\uFFFD\uFFFD", u"\uFFFDz",
    };
    EXPECT_EQ(pieces, expected);
    // A missing file opens as null.
    EXPECT_EQ(_wfopen(windowsPath(app, u"\\missing.txt").c_str(), u"rt"), nullptr);
}

TEST(Mutexes, ASecondHandleOfANameSeesItExists)
{
    AppFolder app;
    SetLastError(0xDEADBEEF);
    // The first creation of a name reports ERROR_SUCCESS. Each later creation, while any handle to
    // the name is open, reports ERROR_ALREADY_EXISTS but still returns a handle.
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Local\\Game");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, FALSE, u"Local\\Game");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE other = CreateMutexW(nullptr, FALSE, u"Local\\Other");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(first);
    HANDLE third = CreateMutexW(nullptr, FALSE, u"Local\\Game");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);  // the second handle keeps it
    CloseHandle(second);
    CloseHandle(third);
    // With every handle to the name closed, the name is new again.
    HANDLE fresh = CreateMutexW(nullptr, FALSE, u"Local\\Game");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(fresh);
    CloseHandle(other);
}

// Asks another process whether the name is free in the folder now named by
// VEXALON_APP_DIR: its CreateMutexW's last error.
DWORD lastErrorInAnotherProcess(const std::u16string& name)
{
    return vxtest::NameHeldElsewhere(name).lastError();
}

// A mutex name in an application folder that exists or not.
struct FolderAndName {
    const char* what;
    bool folderExists;
    std::u16string name;
};

// The lock is made where it always can be: neither a missing application
// folder nor a name too long for a file name lets a second copy run.
TEST(Mutexes, AnyFolderAndNameHoldsAgainstAnotherProcess)
{
    // Each case gets a fresh application folder inside the loop, so one case's lock cannot affect
    // another.
    const FolderAndName cases[] = {
        {"plain", true, u"Local\\Game"},
        {"missing folder", false, u"Local\\Game"},
        {"long name", true, u"Local\\" + std::u16string(300, u'n')},
        {"long name, other end", true, u"Local\\" + std::u16string(300, u'n') + u"x"},
    };
    for (const FolderAndName& c : cases) {
        AppFolder app;
        // The "missing folder" case points the application folder at a path that does not exist.
        std::string folder = c.folderExists ? app.path() : app.path() + "/missing";
        // Each step sets VEXALON_APP_DIR before asking the other process, so the other process
        // looks in the folder chosen for that step.
        setenv("VEXALON_APP_DIR", folder.c_str(), 1);
        EXPECT_EQ(lastErrorInAnotherProcess(c.name), ERROR_SUCCESS) << c.what;
        SetLastError(0xDEADBEEF);
        HANDLE mutex = CreateMutexW(nullptr, FALSE, c.name.c_str());
        ASSERT_NE(mutex, nullptr) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << c.what;
        // While this process holds the name, the other process sees it as taken.
        EXPECT_EQ(lastErrorInAnotherProcess(c.name), ERROR_ALREADY_EXISTS) << c.what;
        // Under another application folder the same name is a separate lock, so it is free there.
        setenv("VEXALON_APP_DIR", (app.path() + "/elsewhere").c_str(), 1);
        EXPECT_EQ(lastErrorInAnotherProcess(c.name), ERROR_SUCCESS) << c.what;
        CloseHandle(mutex);
        // The folder is set back before the last check. Once the handle is closed, the name is
        // free in its own folder again.
        setenv("VEXALON_APP_DIR", folder.c_str(), 1);
        EXPECT_EQ(lastErrorInAnotherProcess(c.name), ERROR_SUCCESS) << c.what << ", closed";
    }
}

// This process's CreateMutexW's last error for the name (the handle closed).
DWORD lastErrorHere(const std::u16string& name)
{
    // A failed creation returns 0xBAD, which matches neither expected result, so a failure cannot
    // pass as either one.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    DWORD error = mutex ? GetLastError() : 0xBAD;
    CloseHandle(mutex);
    return error;
}

TEST(Mutexes, ANameHeldByAnotherProcessIsRefusedInItsFolderOnly)
{
    const std::u16string longName = u"Local\\" + std::u16string(300, u'n');
    const FolderAndName cases[] = {
        {"plain", true, u"Local\\Game"},
        {"missing folder", false, u"Local\\Game"},
        {"long name", true, longName},
    };
    for (const FolderAndName& c : cases) {
        AppFolder app;
        std::string folder = c.folderExists ? app.path() : app.path() + "/missing";
        vxtest::ScopedEnv applicationFolder("VEXALON_APP_DIR", folder.c_str());
        // The holder takes the name in another process. held() must be true before any check here
        // means anything.
        vxtest::NameHeldElsewhere holder(c.name);
        ASSERT_TRUE(holder.held()) << c.what;
        EXPECT_EQ(lastErrorHere(c.name), ERROR_ALREADY_EXISTS) << c.what;
        // One more character makes a different name, even after 300 characters, so names are not
        // matched by a shared prefix.
        EXPECT_EQ(lastErrorHere(c.name + u"x"), ERROR_SUCCESS) << c.what << ", longer name";
        {
            // The inner block limits the other-folder setting, so the check after it runs under
            // this case's folder again.
            vxtest::ScopedEnv elsewhere("VEXALON_APP_DIR", (app.path() + "/elsewhere").c_str());
            EXPECT_EQ(lastErrorHere(c.name), ERROR_SUCCESS) << c.what << ", other folder";
        }
        holder.release();
        // After the other process releases the name, this process gets it as new.
        EXPECT_EQ(lastErrorHere(c.name), ERROR_SUCCESS) << c.what << ", released";
    }
}

// Neither lock can be taken: no runtime folder, and no application folder.
TEST(Mutexes, ALockThatCannotBeMadeIsToldAndGivesNull)
{
    AppFolder app;
    app.write("not-a-folder", "");
    // With no runtime folder, a plain file as the temporary folder and a missing application
    // folder, there is nowhere to put the lock. lockFileOf therefore gives an empty path.
    vxtest::ScopedEnv runtimeFolder("XDG_RUNTIME_DIR", nullptr);
    vxtest::ScopedEnv temporaryFolder("TMPDIR", (app.path() + "/not-a-folder").c_str());
    std::string missing = app.path() + "/missing";
    vxtest::ScopedEnv applicationFolder("VEXALON_APP_DIR", missing.c_str());
    ASSERT_EQ(wince::lockFileOf(u"Local\\Game"), "");
    ::testing::internal::CaptureStderr();
    SetLastError(0xDEADBEEF);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Local\\Game");
    DWORD error = GetLastError();
    // Standard error is captured around only this one call. The message must name the lock, the
    // file that is not a folder, and the missing folder with the host's reason.
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(mutex, nullptr);
    EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_NE(told.find("CreateMutexW: no lock for \"Local\\Game\""), std::string::npos) << told;
    EXPECT_NE(told.find("not-a-folder"), std::string::npos) << told;
    EXPECT_NE(told.find(missing + ": No such file or directory"), std::string::npos) << told;
}

TEST(MessageQueues, ClosingWakesAReaderAtOnce)
{
    // The options give no limit on message count (0), a message size of 44 bytes, and read access.
    // The reader's buffer below has room for one whole message.
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), MSGQUEUE_NOPRECOMMIT, 0, 44, TRUE};
    HANDLE queue = CreateMsgQueue(nullptr, &options);
    ASSERT_NE(queue, nullptr);
    DWORD value = 7;
    EXPECT_TRUE(WriteMsgQueue(queue, &value, sizeof(value), 0, 0));
    DWORD got = 0;
    DWORD bytes = 0;
    DWORD flags = 0;
    EXPECT_TRUE(ReadMsgQueue(queue, &got, sizeof(got), &bytes, 0, &flags));
    EXPECT_EQ(got, 7u);
    EXPECT_EQ(bytes, sizeof(got));
    // An empty queue with a 10 ms timeout fails with ERROR_TIMEOUT instead of blocking.
    EXPECT_FALSE(ReadMsgQueue(queue, &got, sizeof(got), &bytes, 10, &flags));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    std::atomic<bool> woke{false};
    std::thread reader([&] {
        BYTE buffer[44];
        EXPECT_FALSE(ReadMsgQueue(queue, buffer, sizeof(buffer), &bytes, INFINITE, &flags));
        woke = true;
    });
    // The 20 ms pause lets the reader start its infinite wait, so the close has to wake a read
    // that is already blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(CloseMsgQueue(queue));
    reader.join();  // would hang without the wake-up
    EXPECT_TRUE(woke);
}

TEST(PowerNotices, ReachEveryRequestUntilStopped)
{
    MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), MSGQUEUE_NOPRECOMMIT, 0, 44, TRUE};
    HANDLE queue = CreateMsgQueue(nullptr, &options);
    // The request links the queue to transition notices until it is stopped.
    HANDLE request = RequestPowerNotifications(queue, PBT_TRANSITION);
    ASSERT_NE(request, nullptr);
    wince::injectPowerNotice(POWER_STATE_ON);
    BYTE buffer[44];
    DWORD bytes = 0;
    DWORD flags = 0;
    // A timeout of 0 shows the notice was already in the queue when it was injected.
    ASSERT_TRUE(ReadMsgQueue(queue, buffer, sizeof(buffer), &bytes, 0, &flags));
    // The queue's bytes hold the notice as a POWER_BROADCAST.
    const auto* notice = reinterpret_cast<const POWER_BROADCAST*>(buffer);
    EXPECT_EQ(notice->Message, PBT_TRANSITION);
    EXPECT_EQ(notice->Flags, POWER_STATE_ON);
    EXPECT_TRUE(StopPowerNotifications(request));
    // After the stop a new notice reaches no queue, and a second stop of the same request fails.
    wince::injectPowerNotice(POWER_STATE_ON);
    EXPECT_FALSE(ReadMsgQueue(queue, buffer, sizeof(buffer), &bytes, 0, &flags));
    EXPECT_FALSE(StopPowerNotifications(request));
    CloseMsgQueue(queue);
}

TEST(Registry, ReadsWithTooSmallBuffersAndMissingValues)
{
    // resetRegistry restores the registry's starting contents, so earlier tests cannot change what
    // is read here.
    wince::resetRegistry();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"ident", 0, KEY_QUERY_VALUE, &key),
              (LONG)ERROR_SUCCESS);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer the call returns only the type and the size in bytes: 8 UTF-16 units times 2
    // bytes makes 16. Value names match regardless of case, since "NAME" and "Name" find the same
    // value.
    EXPECT_EQ(RegQueryValueExW(key, u"NAME", nullptr, &type, nullptr, &size), (LONG)ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 16u);  // "Vexalon" and its terminator
    BYTE small[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // With 2 bytes of room the call returns ERROR_MORE_DATA, sets the size to the 16 it needs and
    // leaves the buffer unchanged.
    size = 2;
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, &type, small, &size), (LONG)ERROR_MORE_DATA);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(small[0], 0xEE);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, nullptr, &size),
              (LONG)ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // A failed open also sets the output key to null.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"No\\Such\\Key", 0, KEY_QUERY_VALUE, &key),
              (LONG)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
}

TEST(Shell, OnlyTheBrowserWithAWebAddressIsStarted)
{
    // While capture is on, an accepted request is recorded as its file and parameters joined by
    // '|'.
    wince::captureShellRequests(true);
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpFile = u"IEXPLORE.EXE";
    info.lpParameters = u"http://example.com/";
    EXPECT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(wince::lastShellRequest(), u"IEXPLORE.EXE|http://example.com/");
    // Any program other than the browser is refused with ERROR_FILE_NOT_FOUND, even during
    // capture.
    info.lpFile = u"cmd.exe";
    EXPECT_FALSE(ShellExecuteEx(&info));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    wince::captureShellRequests(false);
    // The browser's name matches regardless of case, but parameters that are not a web address are
    // refused with ERROR_INVALID_PARAMETER.
    info.lpFile = u"iexplore.exe";
    info.lpParameters = u"--help";  // not an address: never handed to a program
    EXPECT_FALSE(ShellExecuteEx(&info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
