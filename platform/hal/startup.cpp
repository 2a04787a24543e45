// The platform's main line: start-up in its fixed order, the boot of the
// runtime, shutdown, and the exit path.

#include <atomic>
#include <cstdio>
#include <string>

#include "hal/HALString.h"
#include "hal/HALThread.h"
#include "hal/callbacks.h"
#include "hal/device.h"
#include "hal/fatal.h"
#include "hal/font.h"
#include "hal/HALGraphics.h"
#include "hal/http.h"
#include "hal/memory.h"
#include "hal/properties.h"
#include "hal/recordstore.h"
#include "hal/startup.h"
#include "hal/status.h"
#include "hal/window.h"
#include "wince/console.h"
#include "wince/mutex.h"
#include "wince/ole.h"
#include "wince/shell.h"

namespace {

// Used as the application name when the "MIDlet-Name" property is missing or empty, so the
// single-instance mutex and the window still get a name.
constexpr const char16_t* kDefaultName = u"_TQ_set_your_MIDlet-Name";
constexpr const char* kBootClass = "com.tarquel.velto.AMS";
constexpr UINT kExitMessage = WM_USER + 1;  // 1025

std::atomic<uint32_t> g_uiThreadId{0};
std::atomic<bool> g_shuttingDown{false};
// 0 means no code chosen yet; HAL_postExitWithCode sets it only from 0, and HAL_main returns it
// when the message loop ends with 0.
std::atomic<int32_t> g_exitCode{0};
HANDLE g_instanceMutex = nullptr;
// Reference to the last URL given to HAL_openURL, opened and released in HAL_shutdown.
HALString* g_pendingUrl = nullptr;
HALThread* g_mainThread = nullptr;
// True only when CoInitializeEx succeeded, so CoUninitialize is called only to balance a start
// that worked.
bool g_comStarted = false;

// The "MIDlet-Name" application property, or the default name.
std::u16string applicationName()
{
    static constexpr char16_t kKey[] = u"MIDlet-Name";
    constexpr int32_t keyLength = sizeof(kKey) / sizeof(kKey[0]) - 1;
    // The first call asks only for the length, so the buffer can be sized exactly; 0 or less means
    // there is no property.
    int32_t length = HAL_getApplicationPropertyLength(kKey, keyLength);
    if (length <= 0) {
        return kDefaultName;
    }
    std::u16string name(static_cast<size_t>(length), u'\0');
    if (HAL_getApplicationProperty(kKey, keyLength, name.data(), &length) != 0 || length <= 0) {
        return kDefaultName;
    }
    // The length comes back as the characters written, which may be fewer than the room given, so
    // the string is cut to it.
    name.resize(static_cast<size_t>(length));
    return name;
}

// True when another instance holds the name: its window comes to the front,
// and standard error says why this one ends.
bool anotherInstanceRuns(const std::u16string& name)
{
    // Every copy started with the same application name opens this same named mutex.
    std::u16string mutexName = u"Local\\" + name;
    g_instanceMutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (!g_instanceMutex) {
        // Does not stop the program, but the user should know.
        std::fprintf(stderr, "Single-instance lock not made (error %u): another copy may run "
                             "at the same time.\n",
                     static_cast<unsigned>(GetLastError()));
        return false;
    }
    // CreateMutexW succeeds but sets ERROR_ALREADY_EXISTS when another copy made the mutex; the
    // first copy keeps its handle until releaseStartupResources, so it holds the name for its
    // whole run.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    CloseHandle(g_instanceMutex);
    g_instanceMutex = nullptr;
    std::fprintf(stderr, "%s is running already from %s; this copy ends.\n",
                 wince::consoleText(name).c_str(),
                 wince::hostPath(HAL_getApplicationFolder()).c_str());
    // FindWindowW takes the application name here as a window class name.
    if (HWND other = FindWindowW(name.c_str(), nullptr)) {
        SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1));
        if (IsWindowEnabled(other)) {
            ShowWindow(other, SW_SHOW);
        }
    }
    return true;
}

// Boots the runtime with 10% and 90% of the smaller free memory figure.
void boot()
{
    // The boot runs under the VM lock, which is given back only after init() has succeeded and
    // gc() has run.
    HAL_lockVM();
    MEMORYSTATUS status{};
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    // The smaller figure bounds what the runtime can get: 50,000,000 bytes free gives 5,000,000
    // and 45,000,000.
    uint32_t memory = std::min(status.dwAvailPhys, status.dwAvailVirtual);
    uint32_t initial = memory / 10;
    int32_t result = HAL_callbacks().init(initial, memory - initial, HAL_getCurrentThread(),
                                          kBootClass, 0);
    switch (result) {
    case HAL_BOOT_OK:
        HAL_callbacks().gc();
        HAL_unlockVM();
        return;
    case HAL_BOOT_INITIALIZATION_FAILED:
        HAL_fatalError("init() failed with CALLBACK_INITIALIZATION_FAILED error (probably a bad "
                       "boot class name).");
    case HAL_BOOT_UNCAUGHT_EXCEPTION:
        HAL_fatalError("init() failed with CALLBACK_UNCAUGHT_EXCEPTION.");
    default:
        HAL_fatalError("init() failed with an unknown error!");
    }
}

// Gives back what start-up made, in shutdown's order; also what a start-up
// that fails part way had made.
void releaseStartupResources()
{
    HAL_stopPowerThread();
    // The thread, COM and mutex steps clear their globals, so running this again does not free
    // them twice.
    if (g_mainThread) {
        HAL_deleteThread(g_mainThread);
        g_mainThread = nullptr;
    }
    if (g_comStarted) {
        CoUninitialize();
        g_comStarted = false;
    }
    if (g_instanceMutex) {
        CloseHandle(g_instanceMutex);
        g_instanceMutex = nullptr;
    }
    HAL_releaseTextSurface();
    HAL_releaseFontCache();
    HAL_destroyMainWindow();
    HAL_freeProperties();
    HAL_releaseReserve();
}

}  // namespace

int HAL_main(void* instance, int showCommand)
{
    // A failed start-up has already released what it made, so the message loop and HAL_shutdown
    // are skipped.
    if (!HAL_init(instance, showCommand)) {
        return 1;
    }
    int result = HAL_runMessageLoop();
    HAL_shutdown();
    // A nonzero result from the loop wins; when the loop gives 0 and a code of 3 was posted, 3 is
    // returned.
    return result != 0 ? result : g_exitCode.load();
}

bool HAL_init(void* instance, int showCommand)
{
    // The globals are set afresh, so a start-up begins with no shutdown flag and no exit code left
    // from before.
    g_uiThreadId = GetCurrentThreadId();
    g_shuttingDown = false;
    g_exitCode = 0;
    HAL_resetActivity();
    HAL_resetClock();
    HAL_reserveMemory();
    HAL_loadProperties();
    HAL_loadOrientationTable();
    HAL_createFontCache();
    // The name is needed before the window exists: it keys both the single-instance check and
    // HAL_createMainWindow.
    std::u16string name = applicationName();
    if (anotherInstanceRuns(name)) {
        releaseStartupResources();
        return false;
    }
    if (!HAL_createMainWindow(instance, name.c_str())) {
        releaseStartupResources();
        return false;
    }
    ShowWindow(HAL_getMainWindow(), showCommand);
    // A COM failure does not stop start-up; it only leaves g_comStarted false.
    g_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    if (HAL_createMainThread(&g_mainThread) != 0) {
        releaseStartupResources();
        return false;
    }
    if (!HAL_startPowerThread()) {
        releaseStartupResources();
        return false;
    }
    HAL_createRecordStoreLock();
    if (HAL_probeSamsungSdk() && HAL_isOpticalMouseAvailable()) {
        HAL_setOpticalMouse(true);
        HAL_setOpticalMouseMode(1);
    }
    HAL_probeHtcSensor();
    boot();
    return true;
}

void HAL_shutdown()
{
    // A pending URL is handed to the shell before anything is torn down; an empty one is only
    // released.
    if (g_pendingUrl) {
        if (g_pendingUrl->length() > 0) {
            SHELLEXECUTEINFO info{};
            info.cbSize = sizeof(info);
            info.lpFile = u"iexplore.exe";
            info.lpParameters = g_pendingUrl->characters();
            info.nShow = SW_SHOWNORMAL;
            ShellExecuteEx(&info);
        }
        g_pendingUrl->release();
        g_pendingUrl = nullptr;
    }
    HAL_resetIdleTimer(0);
    HAL_closeHTTPSession();
    HAL_releaseDataConnection();
    HAL_closeRegistryNotices();
    HAL_closeHtcSensor();
    releaseStartupResources();
}

uint32_t HAL_getUIThreadId()
{
    return g_uiThreadId;
}

void HAL_postEvent(int32_t type, int32_t count, const intptr_t* data, bool takeLock)
{
    // Events are dropped once HAL_requestExit has set the flag. With takeLock false the callback
    // runs without taking the VM lock here.
    if (g_shuttingDown) {
        return;
    }
    if (takeLock) {
        HAL_enterVM();
    }
    HAL_callbacks().event(type, count, data);
    if (takeLock) {
        HAL_unlockVM();
    }
}

void HAL_requestExit()
{
    // The flag is set before waiting for the VM lock, so events posted from then on are dropped
    // instead of reaching a runtime that is shutting down.
    g_shuttingDown = true;
    HAL_enterVM();
    HAL_callbacks().event(HAL_EVENT_EXIT, 0, nullptr);
    HAL_callbacks().shutdown();
    HAL_unlockVM();
}

void HAL_postExit()
{
    PostMessageW(HAL_getMainWindow(), kExitMessage, 0, 0);
}

void HAL_postExitWithCode(int32_t code)
{
    int32_t none = 0;
    // A code takes only while 0 is stored: codes 2 then 5 end the process with 2, and a code of 0
    // changes nothing.
    g_exitCode.compare_exchange_strong(none, code);
    HAL_postExit();
}

int32_t HAL_openURL(const char16_t* url, int32_t length, uint8_t* mustExit)
{
    // A newer URL replaces and releases the one still pending, so only the last URL is opened.
    HALString* copy = url && length > 0 ? HALString::make(url, length) : HALString::make(url);
    if (g_pendingUrl) {
        g_pendingUrl->release();
    }
    g_pendingUrl = copy;
    // The caller learns that the application must exit, since the URL is opened only at shutdown.
    if (mustExit) {
        *mustExit = 1;
    }
    return 0;
}
