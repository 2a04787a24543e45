// Conformance of the Windows CE stand-in's kernel functions, as the platform
// layer relies on them, and the text of its messages on the console.

#include "wince/clock.h"
#include "wince/console.h"
#include "wince/testing.h"
#include "wince/wince.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kSentinel = 0xDEADBEEFu;

// Counts calls of countingRoutine across all threads. Each test that reads it sets it to 0 first.
std::atomic<int> runs{0};

// Returns its parameter as the exit code, so a test can pass a number in and read it back through
// GetExitCodeThread.
DWORD countingRoutine(LPVOID parameter)
{
    runs.fetch_add(1);
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

TEST(WinceThread, SuspendedThreadRunsOnlyAfterResume)
{
    runs = 0;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, countingRoutine, reinterpret_cast<LPVOID>(uintptr_t{42}),
                                 CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    // While the thread is suspended, a 20 ms wait times out and the exit code stays STILL_ACTIVE.
    // runs staying at 0 shows the routine never started.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(runs.load(), 0);

    // ResumeThread returns the suspend count from before the call. It is 1 for a thread created
    // suspended, which then starts.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(ResumeThread(thread), 0u);  // already running: nothing happens
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The 42 passed as the parameter comes back as the exit code.
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(WinceThread, ClosingANeverResumedThreadRunsNothing)
{
    runs = 0;
    HANDLE thread = CreateThread(nullptr, 0, countingRoutine, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // Closing the only handle of a never-resumed thread does not start it. The 10 ms pause gives a
    // started routine time to show up in runs.
    EXPECT_TRUE(CloseHandle(thread));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(runs.load(), 0);
}

TEST(WinceEvent, AutoResetLetsOneWaitThroughAndASetWakesAWaiter)
{
    // Both events start set. One resets itself after a single wait, and the other stays set until
    // ResetEvent.
    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(automatic, nullptr);
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // cleared itself
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays set
    EXPECT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // The setter waits 20 ms, so the main thread is already blocked in its infinite wait when
    // SetEvent has to wake it.
    std::thread setter([automatic] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(automatic);
    });
    EXPECT_EQ(WaitForSingleObject(automatic, INFINITE), WAIT_OBJECT_0);
    setter.join();

    // On the virtual clock a timed wait passes virtual time instead of blocking.
    wince::useVirtualClock(500, nullptr);
    // Starting from tick 500, the 40 ms wait on the cleared event returns at once with
    // WAIT_TIMEOUT and moves the tick count to 540.
    EXPECT_EQ(WaitForSingleObject(automatic, 40), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount(), 540u);
    wince::useRealClock();

    EXPECT_TRUE(CloseHandle(automatic));
    EXPECT_TRUE(CloseHandle(manual));
    // SetEvent refuses a handle that is already closed.
    EXPECT_FALSE(SetEvent(automatic));
    // A named event returns null.
    EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"named"), nullptr);
}

TEST(WinceHandle, StaleAndForeignHandlesAreRefused)
{
    HANDLE thread = CreateThread(nullptr, 0, countingRoutine, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(thread));

    int notAnObject = 0;
    // Each bad handle fails every call: a closed thread, the address of a plain int, null and
    // INVALID_HANDLE_VALUE. CloseHandle gives ERROR_INVALID_HANDLE, the wait gives WAIT_FAILED,
    // and ResumeThread returns all bits set.
    for (HANDLE bad : {thread, static_cast<HANDLE>(&notAnObject), static_cast<HANDLE>(nullptr),
                       INVALID_HANDLE_VALUE}) {
        SetLastError(kSentinel);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(WaitForSingleObject(bad, 0), WAIT_FAILED);
        EXPECT_EQ(ResumeThread(bad), 0xFFFFFFFFu);
    }
    SetLastError(kSentinel);
    // A thread with a null start routine is refused and leaves ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WinceError, LastErrorBelongsToEachThread)
{
    // A new thread starts with ERROR_SUCCESS, and its SetLastError does not change the main
    // thread's value.
    SetLastError(kSentinel);
    std::thread other([] {
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        SetLastError(ERROR_ALREADY_EXISTS);
    });
    other.join();
    EXPECT_EQ(GetLastError(), kSentinel);
}

TEST(WinceCriticalSection, IsReentrantAndExcludesOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_EQ(section.RecursionCount, 2);
    EXPECT_EQ(section.OwnerThread, GetCurrentThreadId());

    bool otherGotIn = true;
    // Another thread cannot get in while the section is held, and still cannot after the owner
    // leaves one of its two entries.
    std::thread([&] { otherGotIn = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIn);

    LeaveCriticalSection(&section);
    std::thread([&] { otherGotIn = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIn);  // still held once
    LeaveCriticalSection(&section);
    // OwnerThread becomes 0 only after the last leave.
    EXPECT_EQ(section.OwnerThread, 0u);
    std::thread([&] {
        // The other thread leaves whatever it entered, so the section is free before
        // DeleteCriticalSection.
        otherGotIn = TryEnterCriticalSection(&section) != FALSE;
        if (otherGotIn)
            LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(otherGotIn);
    DeleteCriticalSection(&section);
}

TEST(WinceTls, SlotsHoldOneValuePerThread)
{
    // TLS_FUNCALLOC allocates a slot as TlsAlloc does. TLS_FUNCFREE frees one and returns TRUE or
    // FALSE as a DWORD.
    DWORD slot = TlsCall(TLS_FUNCALLOC, 0);
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 0;
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_TRUE(TlsSetValue(slot, &mine));
    // A new thread sees null in the slot, and the value it stores does not replace the main
    // thread's value.
    std::thread([slot] {
        EXPECT_EQ(TlsGetValue(slot), nullptr);
        int theirs = 0;
        TlsSetValue(slot, &theirs);
    }).join();
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_EQ(TlsCall(TLS_FUNCFREE, slot), static_cast<DWORD>(TRUE));

    SetLastError(kSentinel);
    // A freed slot is refused with ERROR_INVALID_PARAMETER, and freeing it again returns FALSE.
    EXPECT_FALSE(TlsSetValue(slot, &mine));  // freed
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(TlsGetValue(TLS_MINIMUM_AVAILABLE), nullptr);
    EXPECT_EQ(TlsCall(TLS_FUNCFREE, slot), static_cast<DWORD>(FALSE));
}

TEST(WinceTls, RunsOutOfSlotsCleanly)
{
    std::vector<DWORD> slots;
    // Allocates until TlsAlloc fails, which must leave ERROR_NO_MORE_ITEMS. Slots held elsewhere
    // in the process may keep the count below the limit.
    for (DWORD slot; (slot = TlsAlloc()) != TLS_OUT_OF_INDEXES;)
        slots.push_back(slot);
    EXPECT_LE(slots.size(), TLS_MINIMUM_AVAILABLE);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    for (DWORD slot : slots)
        EXPECT_TRUE(TlsFree(slot));
    // After all slots are freed, allocation succeeds again.
    DWORD again = TlsAlloc();
    EXPECT_NE(again, TLS_OUT_OF_INDEXES);
    TlsFree(again);
}

TEST(WinceClock, VirtualClockAdvancesOnlyThroughSleep)
{
    SYSTEMTIME start{};
    start.wYear = 2008;
    start.wMonth = 12;
    start.wDay = 31;
    start.wHour = 23;
    start.wMinute = 59;
    start.wSecond = 59;
    start.wMilliseconds = 500;
    // The tick count starts 256 below the 32-bit wrap. The wall clock starts half a second before
    // a year ends.
    wince::useVirtualClock(0xFFFFFF00u, &start);
    EXPECT_TRUE(wince::isVirtualClock());
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    // 0xFFFFFF00 + 0x100 + 600 equals 2^32 + 600, which wraps to 600 in a DWORD.
    Sleep(0x100 + 600);  // returns at once, wraps the tick count
    EXPECT_EQ(GetTickCount(), 600u);

    // The wall clock moved the same 856 ms: 500 + 856 = 1356, so the milliseconds read 356. The
    // carried second rolls over the second, minute, hour, day, month and year.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2009);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    EXPECT_EQ(now.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wMinute, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 356);

    // advanceVirtualClock moves time without a Sleep: 600 + 1000 = 1600.
    wince::advanceVirtualClock(1000);
    EXPECT_EQ(GetTickCount(), 1600u);
    wince::useRealClock();
    EXPECT_FALSE(wince::isVirtualClock());
}

TEST(WinceClock, RealClockMovesWithSleep)
{
    DWORD before = GetTickCount();
    Sleep(30);
    // Unsigned subtraction gives the right elapsed time even if the tick count wraps during the
    // sleep.
    EXPECT_GE(GetTickCount() - before, 30u);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_TRUE(now.wMonth >= 1 && now.wMonth <= 12);
    EXPECT_LT(now.wMilliseconds, 1000);
}

TEST(WinceTimeZone, ReportsTheZonesBiases)
{
    TIME_ZONE_INFORMATION info{};
    DWORD kind = GetTimeZoneInformation(&info);
    ASSERT_NE(kind, TIME_ZONE_ID_INVALID);
    // The bias is UTC minus local time in minutes, so it lies between -14 and +12 hours.
    EXPECT_GE(info.Bias, -14 * 60);
    EXPECT_LE(info.Bias, 12 * 60);
    EXPECT_EQ(info.StandardBias, 0);
    // With TIME_ZONE_ID_UNKNOWN no daylight rule applies, so the daylight bias must be 0.
    if (kind == TIME_ZONE_ID_UNKNOWN) {
        EXPECT_EQ(info.DaylightBias, 0);
    }
    EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

// The physical figures are a phone's, so a heap sized from them collects as
// on the device rather than growing into the host's memory.
TEST(WinceMemory, FiguresFitA32BitDevice)
{
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_LE(status.dwMemoryLoad, 100u);
    // Every figure stays below 0x80000000, so each one fits a signed 32-bit value.
    for (DWORD figure : {status.dwTotalPhys, status.dwAvailPhys, status.dwTotalPageFile, status.dwAvailPageFile,
                         status.dwTotalVirtual, status.dwAvailVirtual})
        EXPECT_LT(figure, 0x80000000u);
    EXPECT_GT(status.dwAvailPhys, 0u);
    EXPECT_GT(status.dwAvailVirtual, 0u);
    EXPECT_LE(status.dwAvailVirtual, status.dwTotalVirtual);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    // Physical memory is at most 128 MiB.
    EXPECT_LE(status.dwTotalPhys, 128u << 20);

    // HeapCompact returns a positive size for the process heap and 0 for a null heap.
    EXPECT_GT(HeapCompact(GetProcessHeap(), 0), 0u);
    EXPECT_EQ(HeapCompact(nullptr, 0), 0u);
    EXPECT_FALSE(SHCloseApps(1 << 20));
}

// A large amount of free heap is given back only once it has stayed free
// for ten seconds, seen by looks no further apart; one that is used again
// within them stays with the heap.
// Run in a fresh process, whose heap is mostly in use.
void compactOnlyWhatStaysFree()
{
    constexpr size_t kBlock = 32 << 10; // below the mmap threshold, above tcache
    // fordblks is the heap's free bytes. The checks below rely on the heap having little free
    // space before the test frees its own 32 MiB.
    ASSERT_LT(mallinfo2().fordblks, size_t(4) << 20) << "the test needs a mostly used heap";
    // 1024 blocks of 32 KiB make 32 MiB in all.
    std::vector<void*> blocks(1024);
    auto allocate = [&] {
        for (void*& block : blocks) {
            block = std::malloc(kBlock);
            // Writing every byte of each block puts it in use before the later release.
            std::memset(block, 1, kBlock);
        }
    };
    auto release = [&] {
        for (void* block : blocks)
            std::free(block);
    };
    allocate();
    void* pin = std::malloc(kBlock); // keeps the top of the heap in use
    // On the virtual clock each after() call moves time by exactly its argument and then looks at
    // the heap.
    wince::useVirtualClock(0x40000000u, nullptr);
    auto after = [](DWORD ms) {
        wince::advanceVirtualClock(ms);
        return HeapCompact(GetProcessHeap(), 0);
    };
    after(1000);
    after(1000);
    // The count is read after two looks, so trims from before the release do not count.
    uint32_t trims = wince::heapTrims();

    release();
    EXPECT_GE(after(1000), 32u << 20); // the free bytes, as the largest block
    // The memory stays free through looks at 1, 5 and 9 seconds. It is used again before the look
    // at 13, so it never stays free for ten seconds.
    after(4000);
    after(4000);
    allocate();
    after(4000);
    EXPECT_EQ(wince::heapTrims(), trims) << "used again before ten seconds";

    release();
    after(1000);
    after(500);
    // Counting starts at the first look that saw the memory free, 1 s after release. At 10.5 s
    // that is 9.5 s, which is too soon. The next look at 11.5 s makes 10.5 s and gives one trim.
    after(9000);
    EXPECT_EQ(wince::heapTrims(), trims);
    after(1000);
    EXPECT_EQ(wince::heapTrims(), trims + 1);
    after(1000);
    EXPECT_EQ(wince::heapTrims(), trims + 1) << "given back once";

    // Looks further apart than ten seconds cannot tell that the memory
    // stayed free between them: the count starts again at the later one.
    allocate();
    release();
    after(1000);
    after(11000);
    EXPECT_EQ(wince::heapTrims(), trims + 1) << "looks ten seconds apart";
    // Counting from the look at 12 s, the look at 21 s is 9 s later and too soon. The look at 22 s
    // is 10 s later and gives the second trim.
    after(9000);
    EXPECT_EQ(wince::heapTrims(), trims + 1);
    after(1000);
    EXPECT_EQ(wince::heapTrims(), trims + 2);

    // Frees the pin and switches back to the real clock, so nothing from this run stays in effect.
    std::free(pin);
    wince::useRealClock();
}

TEST(WinceMemoryDeathTest, HeapCompactGivesBackOnlyWhatStaysFree)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's heap";
#endif
    // The threadsafe style runs the test binary again to reach this statement, so it runs in a
    // fresh process whose heap is mostly in use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 1 after any failed expectation, because otherwise its failures would
    // not reach the parent.
    EXPECT_EXIT(
        {
            compactOnlyWhatStaysFree();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WinceCom, NestedInitialisationIsCountedPerThread)
{
    // The first CoInitializeEx on a thread gives S_OK and a nested one gives S_FALSE. Another
    // thread keeps its own count, so it gets S_OK.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    std::thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    }).join();
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();  // one too many: ignored
    // Two calls to CoUninitialize match the two initialisations, so the count is back at zero and
    // the next one gives S_OK.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
    // Any model other than COINIT_MULTITHREADED, here 0x2, fails.
    EXPECT_TRUE(FAILED(CoInitializeEx(nullptr, 0x2)));
}

// C0 and C1 controls become escapes, UTF-16 units by UTF-16 units; a
// backslash, a non-breaking space and letters beyond ASCII stay, and so
// does text escaped before.
TEST(WinceConsole, EscapesControlCharactersOnly)
{
    struct Case {
        std::u16string text;
        const char* shown;
    };
    // Length 14 keeps the leading NUL, which would otherwise end the literal. U+0085, U+009B and
    // U+009F are escaped, while U+00A0 and higher pass through. A lone high surrogate becomes
    // U+FFFD. A printed "\x1b" is kept as it stands.
    const Case cases[] = {
        {u"", ""},
        {u"plain \\ text ~ properties\\app.prop", "plain \\ text ~ properties\\app.prop"},
        {u"main.Com\x1B[31mmon\aMIDlet", "main.Com\\x1b[31mmon\\x07MIDlet"},
        {std::u16string(u"\0tab\tline\nend\x7F", 14), "\\x00tab\\x09line\\x0aend\\x7f"},
        {u"\u0085\u009B\u009F\u00A0\u00F6\u2713\U0001F680",
         "\\x85\\x9b\\x9f\u00A0\u00F6\u2713\U0001F680"},
        {u"\\x1b[31m escaped before", "\\x1b[31m escaped before"},
        {u"lone \xD800 surrogate", "lone \uFFFD surrogate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(wince::consoleText(c.text), c.shown);
    }
}

// UTF-8 text: a C1 control is a two-byte sequence, not a raw byte; a byte
// that is no UTF-8 is shown as U+FFFD, never as it is.
TEST(WinceConsole, Utf8TextIsEscapedByItsCharacters)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    // The sequences C2 9B and C2 85 are each escaped as one control. A lone 9B or FF byte becomes
    // EF BF BD, the UTF-8 form of U+FFFD. Multi-byte letters pass through unchanged.
    const Case cases[] = {
        {"Spiel \xC3\xA4\xE2\x82\xAC \xE2\x9C\x93", "Spiel \xC3\xA4\xE2\x82\xAC \xE2\x9C\x93"},
        {"\x1B]0;title\x07", "\\x1b]0;title\\x07"},
        {"\xC2\x9B" "2J \xC2\x85", "\\x9b2J \\x85"},
        {"raw \x9B and \xFF", "raw \xEF\xBF\xBD and \xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(wince::consoleText(std::string_view(c.text)), c.shown);
    }
}

// A path is escaped after its backslashes became slashes: an escape's
// backslash is no folder separator.
TEST(WinceConsole, AHostPathIsEscapedAfterItsMapping)
{
    // The ESC between "a" and "[2J" becomes the four characters \x1b, and only the three path
    // separators turn into slashes.
    EXPECT_EQ(wince::hostPath(u"\\vx-no-such-folder\\a\x1B[2J\\b"),
              "/vx-no-such-folder/a\\x1b[2J/b");
}

}  // namespace
