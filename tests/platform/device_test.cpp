// Device services: the clock, the time zone, the idle-timer period,
// resource files, console output and commands.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "hal/HALString.h"
#include "hal/hal.h"
#include "support/AppFolder.h"
#include "support/HalTestSupport.h"
#include "wince/clock.h"
#include "wince/testing.h"
#include "wince/user.h"

namespace {

using vxtest::AppFolder;

// Builds a SYSTEMTIME from calendar fields; the day of week and the milliseconds stay zero.
SYSTEMTIME localTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                     WORD second = 0)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

class Clock : public ::testing::Test {
protected:
    // Puts the real clock back and resets the HAL clock, so tests after these see real time rather
    // than the virtual one left by the last case.
    void TearDown() override
    {
        wince::useRealClock();
        HAL_resetClock();
    }
};

TEST_F(Clock, LocalTimeInMillisecondsSince1970)
{
    struct Case {
        SYSTEMTIME time;
        int64_t millis;
    };
    // The wall-clock fields are counted as milliseconds with no zone shift, so 1970-01-01 00:00
    // gives 0. 2000-02-29 23:59:59 lies one second before 2000-03-01, and 2038-01-19 03:14:08 is
    // 2^31 seconds, past the range of a signed 32-bit seconds count.
    const Case cases[] = {
        {localTime(1970, 1, 1), 0},
        {localTime(1970, 1, 2), 86'400'000},
        {localTime(2000, 3, 1), 951'868'800'000},
        {localTime(2000, 2, 29, 23, 59, 59), 951'868'799'000},
        {localTime(2100, 3, 1), 4'107'542'400'000},  // 2100 is no leap year
        {localTime(2038, 1, 19, 3, 14, 8), 2'147'483'648'000},
    };
    for (const Case& c : cases) {
        // The first argument is the starting tick count; the HAL clock is reset after each switch
        // so that every case reads from its own start time.
        wince::useVirtualClock(123456, &c.time);
        HAL_resetClock();
        EXPECT_EQ(HAL_currentTimeMillis(), c.millis) << c.time.wYear << "-" << c.time.wMonth;
    }
}

TEST_F(Clock, AdvancesWithTheTicksAndKeepsGoingAcrossTheirWrap)
{
    SYSTEMTIME start = localTime(2026, 12, 10, 12);
    // Starts 4096 ticks below the wrap. After 1000 ms, 3096 remain, so adding 0x2000 carries the
    // count past zero to 0x13E8, yet the elapsed milliseconds must still grow by exactly what was
    // added.
    wince::useVirtualClock(0xFFFFF000u, &start);
    HAL_resetClock();
    int64_t first = HAL_currentTimeMillis();
    wince::advanceVirtualClock(1000);
    EXPECT_EQ(HAL_currentTimeMillis() - first, 1000);
    wince::advanceVirtualClock(0x2000);  // the 32-bit tick count wraps
    EXPECT_LT(GetTickCount(), 0x2000u);
    EXPECT_EQ(HAL_currentTimeMillis() - first, 1000 + 0x2000);
    wince::advanceVirtualClock(5);
    EXPECT_EQ(HAL_currentTimeMillis() - first, 1005 + 0x2000);
}

TEST(TimeZone, OffsetIsHowFarLocalTimeIsAheadOfUtc)
{
    vxtest::ScopedTZ tz("UTC0");
    struct Case {
        const char* tz;
        int32_t offset;
    };
    // POSIX zone strings give the offset west of UTC, so JST-9 is 9 hours ahead (+32,400,000 ms)
    // and HST10 is 10 hours behind.
    const Case cases[] = {{"UTC0", 0}, {"JST-9", 9 * 3600000}, {"HST10", -10 * 3600000}};
    for (const Case& c : cases) {
        tz.set(c.tz);
        EXPECT_EQ(HAL_getTimeZoneOffset(), c.offset) << c.tz;
    }
}

TEST(IdleTimer, PeriodIsNineTenthsOfTheShortestTimeoutAtMostFiveSeconds)
{
    const char16_t* power = u"SYSTEM\\CurrentControlSet\\Control\\Power";
    const char16_t* timeouts = u"SYSTEM\\CurrentControlSet\\Control\\Power\\Timeouts";
    struct Case {
        DWORD battPowerOff;
        DWORD screenPowerOff;
        DWORD acSuspend;
        uint32_t period;
    };
    // Zero timeouts are ignored. The shortest remaining one, in seconds, gives nine tenths of it
    // in milliseconds, capped at 5000: {4, 60, 0} gives 3600, {30, 0, 3} gives 2700, and {60, 60,
    // 60} would give 54000 but is capped to 5000.
    const Case cases[] = {
        {60, 60, 60, 5000}, {4, 60, 0, 3600}, {0, 0, 0, 5000}, {30, 0, 3, 2700}, {0, 5, 0, 4500},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty registry, so no value left by the case before can be the
        // shortest.
        wince::clearRegistry();
        wince::setRegistryDword(HKEY_LOCAL_MACHINE, power, u"BattPowerOff", c.battPowerOff);
        wince::setRegistryDword(HKEY_LOCAL_MACHINE, power, u"ScreenPowerOff", c.screenPowerOff);
        wince::setRegistryDword(HKEY_LOCAL_MACHINE, timeouts, u"ACSuspendTimeout", c.acSuspend);
        EXPECT_EQ(HAL_computeIdleTimerPeriod(), c.period)
            << c.battPowerOff << " " << c.screenPowerOff << " " << c.acSuspend;
    }
    wince::clearRegistry();
    EXPECT_EQ(HAL_computeIdleTimerPeriod(), 5000u);  // no values at all
    wince::resetRegistry();
}

class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test in this fixture reads this ten-byte resource; the properties are loaded after
        // it is written and are freed in TearDown.
        app.write("rsc/RP1part0.rp", "0123456789");
        HAL_loadProperties();
    }
    void TearDown() override { HAL_freeProperties(); }
    AppFolder app;
};

TEST_F(Resources, OpenSizeAndReadAtOffsets)
{
    HALResource* resource = nullptr;
    // The name is counted in UTF-16 units, 11 here, rather than ended by a NUL.
    ASSERT_EQ(HAL_openResource(&resource, u"RP1part0.rp", 11), 0);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(HAL_getResourceSize(resource), 10);
    char buffer[8] = {};
    int32_t count = 4;
    EXPECT_EQ(HAL_readResource(resource, buffer, 3, &count), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    count = 8;  // more than remains
    EXPECT_EQ(HAL_readResource(resource, buffer, 7, &count), 0);
    // From offset 7 only three of the ten bytes remain, so count comes back lowered to 3.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    count = 4;
    // A negative offset fails with status 7.
    EXPECT_EQ(HAL_readResource(resource, buffer, -1, &count), 7);
    HAL_closeResource(resource);
}

// The handle follows its file pointer: each read still reads at its own
// offset, whatever was read before it, a failed read included.
TEST_F(Resources, ReadsInAnyOrderReadAtTheirOwnOffsets)
{
    struct Step {
        int32_t offset;
        int32_t count;
        int32_t status;
        const char* bytes;
    };
    // The steps jump back and forth. Offset 10 is the end and reads zero bytes with status 0, and
    // the read after the failed negative offset still reads from its own offset 4.
    const Step steps[] = {
        {0, 4, 0, "0123"}, {4, 3, 0, "456"}, {7, 1, 0, "7"},  {2, 2, 0, "23"},
        {8, 5, 0, "89"},   {10, 1, 0, ""},   {3, 1, 0, "3"},   {-1, 1, 7, ""},
        {4, 2, 0, "45"},   {6, 0, 0, ""},    {6, 4, 0, "6789"}, {0, 10, 0, "0123456789"},
    };
    HALResource* resource = nullptr;
    ASSERT_EQ(HAL_openResource(&resource, u"RP1part0.rp", 11), 0);
    for (const Step& step : steps) {
        char buffer[16] = {};
        int32_t count = step.count;
        EXPECT_EQ(HAL_readResource(resource, buffer, step.offset, &count), step.status)
            << step.offset;
        if (step.status == 0) {
            EXPECT_EQ(std::string(buffer, size_t(count)), step.bytes) << step.offset;
        }
    }
    // The size is the one of the open.
    app.write("rsc/RP1part0.rp", "01234");
    EXPECT_EQ(HAL_getResourceSize(resource), 10);
    HAL_closeResource(resource);
}

TEST_F(Resources, NamesAreLookedUpWithoutRegardToCase)
{
    HALResource* resource = nullptr;
    ASSERT_EQ(HAL_openResource(&resource, u"rp1PART0.RP", 11), 0);
    EXPECT_EQ(HAL_getResourceSize(resource), 10);
    HAL_closeResource(resource);
}

TEST_F(Resources, MissingFilesAndBadArguments)
{
    // Starting from a non-null pointer shows that a failed open writes nullptr back.
    HALResource* resource = reinterpret_cast<HALResource*>(1);
    EXPECT_EQ(HAL_openResource(&resource, u"missing.rp", 10), 4);
    EXPECT_EQ(resource, nullptr);
    // A shorter count makes the lookup use only that prefix, which names no file, so the open
    // fails as not found (4).
    EXPECT_EQ(HAL_openResource(&resource, u"RP1part0.rp", 5), 4);  // only "RP1pa"
    // A null out-pointer, a null name or a zero length fail with status 2, distinct from the
    // not-found 4.
    EXPECT_EQ(HAL_openResource(nullptr, u"RP1part0.rp", 11), 2);
    EXPECT_EQ(HAL_openResource(&resource, nullptr, 11), 2);
    EXPECT_EQ(HAL_openResource(&resource, u"RP1part0.rp", 0), 2);
    EXPECT_EQ(HAL_getResourceSize(nullptr), -1);
    int32_t count = 1;
    char byte;
    EXPECT_EQ(HAL_readResource(nullptr, &byte, 0, &count), 2);
}

// Names are resolved inside the resource folder only: a way out, a path from
// the root or a NUL inside the counted name is refused as not found.
TEST_F(Resources, NamesThatLeaveTheFolderAreRefused)
{
    app.write("secret.txt", "beside rsc");
    app.write("rsc/sub/inner.rp", "in");
    // A name that merely starts with two dots is a file inside the folder and must still open.
    app.write("rsc/..dots", "a name, not a way out");
    const std::u16string refused[] = {
        u"..\\secret.txt",
        u"../secret.txt",
        u"sub\\..\\..\\secret.txt",
        u"sub/../../secret.txt",
        u"..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\hostname",
        u"\\etc\\hostname",
        u"/etc/hostname",
        u"..",
        std::u16string(u"RP1part0.rp\0.txt", 16),
    };
    for (const std::u16string& name : refused) {
        HALResource* resource = reinterpret_cast<HALResource*>(1);
        EXPECT_EQ(HAL_openResource(&resource, name.data(), int32_t(name.size())), 4)
            << std::string(name.begin(), name.end());
        EXPECT_EQ(resource, nullptr);
    }
    // These names stay inside the folder, through a subfolder with either separator, so they must
    // open with status 0.
    for (const char16_t* name : {u"sub\\inner.rp", u"sub/inner.rp", u"..dots"}) {
        HALResource* resource = nullptr;
        std::u16string_view text(name);
        EXPECT_EQ(HAL_openResource(&resource, name, int32_t(text.size())), 0)
            << std::string(text.begin(), text.end());
        HAL_closeResource(resource);
    }
}

// Sizes are read in 64 bits: a file too large for an int is refused rather
// than given a wrapped size (sparse files, nothing is written).
TEST_F(Resources, FilesTooLargeForAnIntSizeAreRefused)
{
    struct Case {
        const char* name;
        off_t size;
        int32_t status;
    };
    const Case cases[] = {
        {"largest.rp", off_t(INT32_MAX), 0},
        {"two-gigabytes.rp", off_t(INT32_MAX) + 1, 4},
        {"wraps-to-three.rp", (off_t(1) << 32) + 3, 4},
    };
    for (const Case& c : cases) {
        app.write(std::string("rsc/") + c.name, "");
        // (1 << 32) + 3 would read as 3 if cut to 32 bits. It and INT32_MAX + 1 must be refused
        // with status 4, while INT32_MAX itself opens and reports that size.
        ASSERT_EQ(::truncate((app.path() + "/rsc/" + c.name).c_str(), c.size), 0) << c.name;
        std::u16string name(c.name, c.name + std::strlen(c.name));
        HALResource* resource = nullptr;
        EXPECT_EQ(HAL_openResource(&resource, name.data(), int32_t(name.size())), c.status)
            << c.name;
        if (c.status == 0) {
            EXPECT_EQ(HAL_getResourceSize(resource), INT32_MAX);
            HAL_closeResource(resource);
        } else {
            EXPECT_EQ(resource, nullptr) << c.name;
        }
    }
}

TEST(Console, LineFeedFlushesStandardOutput)
{
    AppFolder folder;
    std::string file = folder.path() + "/out.txt";
    // Flushes and duplicates the real stdout first, so that after the test dup2 can put the
    // original descriptor back.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    ASSERT_TRUE(std::freopen(file.c_str(), "w", stdout));
    auto contents = [&] {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // h and i stay in the stdio buffer, so the file stays empty until the line feed forces a
    // flush.
    EXPECT_EQ(HAL_writeConsole('h'), 0);
    EXPECT_EQ(HAL_writeConsole('i'), 0);
    EXPECT_EQ(contents(), "");  // still buffered
    EXPECT_EQ(HAL_writeConsole('\n'), 0);
    EXPECT_EQ(contents(), "hi\n");
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

TEST(DeviceSdks, AbsentLibrariesLeaveTheirFeaturesOff)
{
    // With no device vendor library present, every probe answers false and releasing the data
    // connection still returns 0. Closing a sensor that was never opened must simply return.
    EXPECT_FALSE(HAL_probeSamsungSdk());
    EXPECT_FALSE(HAL_isOpticalMouseAvailable());
    EXPECT_FALSE(HAL_setOpticalMouseMode(1));
    EXPECT_FALSE(HAL_isKeyFromWheel(VK_UP, 0));
    EXPECT_FALSE(HAL_establishDataConnection());
    EXPECT_FALSE(HAL_isDataConnectionUp());
    EXPECT_EQ(HAL_releaseDataConnection(), 0);
    EXPECT_FALSE(HAL_probeHtcSensor());
    HAL_closeHtcSensor();
}

TEST(Commands, HoldTheirLabel)
{
    HALCommand* command = nullptr;
    // Label length 4, type 2 and priority 1 are stored on the command as given.
    EXPECT_EQ(HAL_createCommand(&command, u"Back", 4, 2, 1), 0);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(std::u16string(command->label->characters()), u"Back");
    EXPECT_EQ(command->type, 2);
    EXPECT_EQ(command->priority, 1);
    EXPECT_EQ(HAL_deleteCommand(command), 0);
    // A null label, or a null command to delete, is refused with status 2.
    EXPECT_EQ(HAL_createCommand(&command, nullptr, 4, 2, 1), 2);
    EXPECT_EQ(HAL_deleteCommand(nullptr), 2);
}

}  // namespace
