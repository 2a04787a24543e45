// Property files, the device properties, the built-in properties, paths and
// the device quirks, read from a temporary application folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "hal/hal.h"
#include "support/AppFolder.h"
#include "wince/file.h"
#include "wince/testing.h"

namespace {

using vxtest::AppFolder;

// Calls the given reader with a 512-unit buffer whose length goes in as the room and comes back as
// the count copied. It returns that many units on status 0 and the text "<absent>" for any other
// status, so a value longer than 512 units would come back cut; the tests measure long values with
// the length calls instead.
std::u16string get(int32_t (*read)(const char16_t*, int32_t, char16_t*, int32_t*),
                   std::u16string_view key)
{
    char16_t buffer[512];
    int32_t length = 512;
    int32_t status = read(key.data(), static_cast<int32_t>(key.size()), buffer, &length);
    // Both a missing key (status 4) and an argument error (status 2) end up as "<absent>" here.
    return status == 0 ? std::u16string(buffer, static_cast<size_t>(length)) : u"<absent>";
}

// A host path as the platform layer spells it.
std::u16string windowsPath(const std::string& hostPath)
{
    // Each byte is widened to one UTF-16 unit and each '/' becomes '\\', so "/tmp/a" gives
    // u"\\tmp\\a". Bytes are not decoded from UTF-8, which gives the platform's spelling only for
    // ASCII paths.
    std::u16string path;
    for (char c : hostPath) {
        path += c == '/' ? u'\\' : static_cast<char16_t>(c);
    }
    return path;
}

// Reads from the table of app.prop.
std::u16string appProperty(std::u16string_view key)
{
    return get(HAL_getApplicationProperty, key);
}

// Reads from the table of sys.prop together with the device facts.
std::u16string sysProperty(std::u16string_view key)
{
    return get(HAL_getSystemProperty, key);
}

// Each test gets its own AppFolder through the member below, and TearDown undoes what a test may
// have left in the platform layer so the next test starts from nothing.
class Properties : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Frees the tables a test loaded, including those loaded more than once.
        HAL_freeProperties();
        // Writes 0 as the entry limit, so a small limit set by one test is not left in place.
        HAL_setPropertyEntryLimit(0);
        // Drops the device texts and screen size set through wince::setDeviceTexts and
        // wince::setScreenSize.
        wince::resetDevice();
    }

    // Loads the properties; answers what they said on the console.
    std::string loadAndListen()
    {
        ::testing::internal::CaptureStderr();
        // Load warnings go to stderr, so capturing around the load gives exactly what this load
        // said.
        HAL_loadProperties();
        return ::testing::internal::GetCapturedStderr();
    }

    AppFolder app;
};

// A value is everything after the first colon with one blank dropped, so two blanks keep one. The
// line end is cut, UTF-8 is decoded (the four-byte emoji becomes a surrogate pair), a leading
// byte-order mark is skipped and a line without a colon is passed over.
TEST_F(Properties, LineEndsAreCutAndNothingElse)
{
    struct Case {
        const char* file;
        const char16_t* value;
    };
    const Case cases[] = {
        {"Key: value\n", u"value"},
        {"Key: value\r\n", u"value"},
        {"Key: value", u"value"},  // the last line without a line end
        {"Key: x\n", u"x"},
        {"Key: x", u"x"},
        {"Key: \n", u""},
        {"Key:\n", u""},
        {"Key:value\n", u"value"},        // no blank after the colon
        {"Key: a: b\n", u"a: b"},         // only the first colon splits
        {"Key:  two blanks\n", u" two blanks"},
        {"Key: caf\xC3\xA9 \xF0\x9F\x98\x80\n", u"caf\u00E9 \U0001F600"},
        {"\xEF\xBB\xBFKey: after a byte-order mark\n", u"after a byte-order mark"},
        {"no colon here\nKey: found\n\n", u"found"},
    };
    // Each case rewrites app.prop and loads again without freeing first, so a load must replace
    // the previous table.
    for (const Case& c : cases) {
        app.writeAppProperties(c.file);
        HAL_loadProperties();
        EXPECT_EQ(appProperty(u"Key"), c.value) << "file: " << c.file;
    }
}

// The value is 711 characters, past the 512-unit buffer of get, so it is checked through its
// length; the second ": " inside it stays part of the value.
TEST_F(Properties, LongLinesAreKeptWhole)
{
    std::string value(700, 'v');
    value += ": not a key";
    app.writeAppProperties("Long: " + value + "\nNext: 1\n");
    HAL_loadProperties();
    EXPECT_EQ(HAL_getApplicationPropertyLength(u"Long", 4), static_cast<int32_t>(value.size()));
    EXPECT_EQ(appProperty(u"Next"), u"1");
    // The tail of the long line must not be read as a line of its own with a key of v's.
    EXPECT_EQ(HAL_getApplicationPropertyLength(u"vvvv", 4), -1);
}

TEST_F(Properties, AByteOrderMarkIsDroppedWhereverTheFirstLineEnds)
{
    // A first line without a line end whose characters (mark included) fill
    // the reader's 255-character pieces exactly ends at the end of the file
    // after the last piece, not within one.
    for (size_t units : {254u, 255u, 256u, 510u}) {
        // For example 255 units give 249 v's, since the mark is one UTF-16 unit and "Key: " is
        // five. The counts 255 and 510 fill one and two pieces exactly, and 254 and 256 fall on
        // either side of that.
        std::string value(units - 6, 'v');  // the mark and "Key: " are 6
        app.writeAppProperties("\xEF\xBB\xBFKey: " + value);
        HAL_loadProperties();
        EXPECT_EQ(HAL_getApplicationPropertyLength(u"Key", 3), static_cast<int32_t>(value.size()))
            << units << " characters";
    }
}

// Entries are single blocks whose size is a 32-bit count: a line too long
// for one is left out whole (shown here with a small limit), and what follows
// it is read as usual.
TEST_F(Properties, ALineTooLongForAnEntryIsLeftOutAndTold)
{
    // With 256 as the limit, the 47-character Short line fits while the Long line (515 characters)
    // and the Last line (306) do not.
    HAL_setPropertyEntryLimit(256);
    // The long line spans three of the reader's pieces; its third piece
    // looks like a line of its own.
    std::string longLine = "Long: " + std::string(504, 'v') + "X: y\n";
    app.writeAppProperties("Short: " + std::string(40, 's') + "\n" + longLine + "After: 1\n" +
                           "Last: " + std::string(300, 'w'));
    std::string told = loadAndListen();
    EXPECT_EQ(appProperty(u"Short"), std::u16string(40, u's'));
    EXPECT_EQ(appProperty(u"Long"), u"<absent>");
    EXPECT_EQ(appProperty(u"X"), u"<absent>");
    EXPECT_EQ(appProperty(u"After"), u"1");
    // The last line has no line end and is still judged as too long, rather than dropped silently.
    EXPECT_EQ(appProperty(u"Last"), u"<absent>");
    EXPECT_NE(told.find("properties\\app.prop line 2: too long"), std::string::npos) << told;
    EXPECT_NE(told.find("properties\\app.prop line 4: too long"), std::string::npos) << told;
    EXPECT_EQ(told.find("line 1"), std::string::npos) << told;
}

// Reading a file never takes much more memory than the file is long: a line
// longer than any property needs is left out as it is read, and a file of
// more lines than a program has properties is read only so far.
TEST_F(Properties, AFileTakesMemoryInProportionToItsLength)
{
    // A line of about 100 KB is left out as it is read, while the lines on both sides of it are
    // kept.
    std::string longLine = "Long: " + std::string(100 * 1024, 'v') + "\n";
    app.writeAppProperties("First: 1\n" + longLine + "After: 2\n");
    std::string told = loadAndListen();
    EXPECT_EQ(appProperty(u"First"), u"1");
    EXPECT_EQ(HAL_getApplicationPropertyLength(u"Long", 4), -1);
    EXPECT_EQ(appProperty(u"After"), u"2");
    EXPECT_NE(told.find("properties\\app.prop line 2: too long"), std::string::npos) << told;

    // Entries of nothing: each line is two bytes, each entry far more.
    std::string tiny;
    // Each ":\n" is an entry with an empty key and an empty value: 200000 bytes of file holding
    // 100000 entries.
    for (int i = 0; i < 100000; i++)
        tiny += ":\n";
    app.writeAppProperties("First: 1\n" + tiny + "Last: 2\n");
    // Freeing first keeps the release of the earlier tables out of the measured span, where it
    // would make the unsigned difference wrap.
    HAL_freeProperties();
    uint32_t before = HAL_getAllocatedBytes();
    told = loadAndListen();
    uint32_t taken = HAL_getAllocatedBytes() - before;
    // The bound is 400000 bytes, twice the length of the tiny lines.
    EXPECT_LT(taken, 2 * tiny.size()) << taken << " bytes for a file of " << tiny.size();
    EXPECT_EQ(appProperty(u"First"), u"1");
    // Reading stops at the entry cap, so the line after the 100000 empty entries is never stored.
    EXPECT_EQ(appProperty(u"Last"), u"<absent>");
    EXPECT_NE(told.find("more properties than a file may hold"), std::string::npos) << told;
}

// The warning of a full file comes with the first line past the most entries
// that would be one; blank and colon-less lines there are no entries.
TEST_F(Properties, AFullFileIsToldOnlyWhenAnEntryFollows)
{
    // These 1024 entries, K0 to K1023, fill the file, since K1023 is still stored while More is
    // not.
    std::string full;
    for (int i = 0; i < 1024; i++)
        full += "K" + std::to_string(i) + ": v\n";
    struct Case {
        const char* after;
        const char* told;  // empty: nothing told
    };
    const Case cases[] = {
        {"", ""},
        {"\n\r\nno colon here\n", ""},
        {"\nno colon\nMore: 1\n", "properties\\app.prop line 1027: more properties"},
        {"More: 1", "properties\\app.prop line 1025: more properties"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.after));
        app.writeAppProperties(full + c.after);
        std::string told = loadAndListen();
        EXPECT_EQ(appProperty(u"K1023"), u"v");
        EXPECT_EQ(appProperty(u"More"), u"<absent>");
        // rfind with position 0 checks that what was told starts with the expected text.
        if (*c.told)
            EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
        else
            EXPECT_EQ(told, "");
    }
}

TEST_F(Properties, AMissingApplicationPropertyIsExplainedByWhatTheLoadFound)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* explained;  // after the file's path
    };
    // The "no file" case writes only sys.prop, so the properties folder exists while app.prop does
    // not.
    const Case cases[] = {
        {"no folder", [] {}, " not found: the application folder has no properties folder"},
        {"no file", [&] { app.writeSysProperties("x: 1\n"); }, " cannot be read: No such file"},
        {"empty", [&] { app.writeAppProperties(""); }, " is empty"},
        {"other keys", [&] { app.writeAppProperties("\nMIDlet-2: x\n"); },
         " has no \"MIDlet-1\""},
        {"UTF-16", [&] { app.writeAppProperties(std::string("\xFF\xFEM\0:\0\n\0", 8)); },
         " is UTF-16 text"},
        {"a folder", [&] { std::filesystem::create_directories(app.path() + "/properties/app.prop"); },
         " is a folder, not a file"},
    };
    std::string path = app.path() + "/properties/app.prop";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the whole properties folder makes each case start from no files at all.
        std::filesystem::remove_all(app.path() + "/properties");
        c.make();
        loadAndListen();
        // The explanation must begin with the host path of app.prop followed by the case's reason.
        EXPECT_EQ(HAL_describeMissingApplicationProperty("MIDlet-1").rfind(path + c.explained, 0),
                  0u)
            << HAL_describeMissingApplicationProperty("MIDlet-1");
    }
}

// The path in the message is the host's, as a user pastes it: a folder's
// name keeps its characters.
TEST_F(Properties, TheMissingPropertysMessageNamesTheHostPathInUtf8)
{
    // The folder name holds non-ASCII UTF-8 bytes, which the message must keep as they are.
    std::string folder = app.path() + "/Spiel \xC3\xA4\xE2\x82\xAC";
    std::filesystem::create_directories(folder + "/properties");
    // The environment variable points the load at this folder, which has a properties folder but
    // no app.prop.
    setenv("VEXALON_APP_DIR", folder.c_str(), 1);
    loadAndListen();
    std::string said = HAL_describeMissingApplicationProperty("MIDlet-1");
    EXPECT_EQ(said.rfind(folder + "/properties/app.prop cannot be read: No such file", 0), 0u)
        << said;
}

TEST_F(Properties, TextThatIsNotUtf8IsToldWithFileAndLine)
{
    struct Case {
        std::string file;
        const char16_t* name;  // the value of "Name", or null when absent
        const char* told;      // null: nothing is said
    };
    // Bad bytes become U+FFFD and the line is named in the warning. A file with a UTF-16 mark in
    // either byte order is not read at all, and a real U+FFFD written as UTF-8 passes without a
    // warning.
    const Case cases[] = {
        {"Good: 1\nName: caf\xE9\nLast: 2\n", u"caf\uFFFD",
         "properties\\app.prop line 2: not UTF-8"},
        {"Good: 1\nLast: 2\nName: \xC3\n", u"\uFFFD", "properties\\app.prop line 3: not UTF-8"},
        {std::string("\xFF\xFEN\0a\0m\0e\0:\0 \0x\0\n\0", 18), nullptr,
         "properties\\app.prop: UTF-16 text, not read"},
        {std::string("\xFE\xFF\0N\0a\0m\0e\0:\0 \0x\0\n", 18), nullptr,
         "properties\\app.prop: UTF-16 text, not read"},
        {"Good: 1\nName: \xEF\xBF\xBD\nLast: 2\n", u"\uFFFD", nullptr},  // a real U+FFFD
    };
    for (const Case& c : cases) {
        app.writeAppProperties(c.file);
        std::string told = loadAndListen();
        EXPECT_EQ(appProperty(u"Name"), c.name ? c.name : u"<absent>") << c.file;
        if (c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
        }
        // When the file was read, the lines on both sides of the bad one must come through intact.
        if (c.name) {
            EXPECT_EQ(appProperty(u"Good"), u"1");
            EXPECT_EQ(appProperty(u"Last"), u"2");
        }
    }
}

TEST_F(Properties, ANulCharacterInALineKeepsTheLinesApart)
{
    // The length 33 is given because the literal holds NUL bytes, where construction from a plain
    // pointer would stop at the first one.
    app.writeAppProperties(std::string("Damaged: ab\0cd\nNext: 1\n\0\nLast: 2\n", 33));
    HAL_loadProperties();
    // A NUL inside a value is kept as a character rather than ending the line or the value.
    EXPECT_EQ(appProperty(u"Damaged"), std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(appProperty(u"Next"), u"1");
    EXPECT_EQ(appProperty(u"Last"), u"2");
}

TEST_F(Properties, LaterLinesWinAndTheTwoFilesStaySeparate)
{
    app.writeSysProperties("Shared: sys\nos.arch: sparc\ndevice.name: from file\n");
    app.writeAppProperties("Shared: first\nShared: second\n");
    HAL_loadProperties();
    // Of two lines with the same key, the later one is kept.
    EXPECT_EQ(appProperty(u"Shared"), u"second");
    EXPECT_EQ(sysProperty(u"Shared"), u"sys");
    // The device's facts come after sys.prop and win over it.
    EXPECT_EQ(sysProperty(u"os.arch"), u"arm");
    EXPECT_EQ(sysProperty(u"device.name"), u"Vexalon");
    EXPECT_EQ(sysProperty(u"os.name"), u"WinCE (WM PocketPC)");
    EXPECT_EQ(sysProperty(u"os.version"), u"5.2");
    EXPECT_EQ(sysProperty(u"device.model"), u"Vexalon Desktop");
    EXPECT_EQ(appProperty(u"os.arch"), u"<absent>");
}

TEST_F(Properties, MissingFilesLeaveEmptyTables)
{
    HAL_loadProperties();
    EXPECT_EQ(HAL_getApplicationPropertyLength(u"MIDlet-Name", 11), -1);
    EXPECT_EQ(appProperty(u"MIDlet-Name"), u"<absent>");
    // With no files at all, the device facts are still present in the system table.
    EXPECT_EQ(sysProperty(u"os.arch"), u"arm");
}

TEST_F(Properties, CopiesAndArgumentErrors)
{
    app.writeSysProperties("Key: abcdef\n");
    HAL_loadProperties();
    // The '#' fill shows which units the call wrote.
    char16_t buffer[8] = {u'#', u'#', u'#', u'#', u'#', u'#', u'#', u'#'};
    // The length goes in as the room, 3 units, and comes back as the count copied.
    int32_t length = 3;
    EXPECT_EQ(HAL_getSystemProperty(u"Key", 3, buffer, &length), 0);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(std::u16string(buffer, 8), u"abc#####");  // nothing past the count
    EXPECT_EQ(HAL_getSystemPropertyLength(u"Key", 3), 6);
    EXPECT_EQ(HAL_getSystemPropertyLength(u"key", 3), -1);  // case counts
    EXPECT_EQ(HAL_getSystemPropertyLength(u"Ke", 2), -1);
    // A null key gives length -1 and status 2, as does a null length pointer, and an unknown key
    // gives status 4.
    EXPECT_EQ(HAL_getSystemPropertyLength(nullptr, 3), -1);
    EXPECT_EQ(HAL_getSystemProperty(nullptr, 3, buffer, &length), 2);
    EXPECT_EQ(HAL_getSystemProperty(u"Key", 3, buffer, nullptr), 2);
    EXPECT_EQ(HAL_getSystemProperty(u"Nope", 4, buffer, &length), 4);
}

TEST_F(Properties, PathsJoinTheApplicationFolder)
{
    HAL_loadProperties();
    std::u16string folder = HAL_getApplicationFolder();
    std::u16string expected = windowsPath(app.path());
    EXPECT_EQ(folder, expected);
    // The joined path is allocated by the layer and given back with HAL_free.
    char16_t* path = HAL_buildPath(u"\\rsc\\", u"RP1.rp");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::u16string(path), expected + u"\\rsc\\RP1.rp");
    HAL_free(path);
    std::u16string full = expected + u"\\rsc\\RP1.rp";
    std::vector<char16_t> buffer(full.size() + 1, u'#');
    // With room for exactly the path's characters and none for the terminator, the call answers 0;
    // with one unit more it answers 1 and writes the path.
    EXPECT_EQ(HAL_buildPathInto(buffer.data(), static_cast<int32_t>(full.size()), u"\\rsc\\",
                                u"RP1.rp"),
              0);
    EXPECT_EQ(HAL_buildPathInto(buffer.data(), static_cast<int32_t>(buffer.size()), u"\\rsc\\",
                                u"RP1.rp"),
              1);
    EXPECT_EQ(std::u16string(buffer.data()), full);
}

TEST_F(Properties, ARelativeApplicationFolderIsMadeAbsoluteOnce)
{
    app.writeAppProperties("MIDlet-Name: Relative\n");
    // The working directory is changed below and must be put back at the end, because it belongs
    // to the whole process.
    std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::path folder(app.path());
    std::filesystem::current_path(folder.parent_path());
    // A relative folder with a leading "./" and a trailing slash must still come out as the
    // absolute host path.
    setenv("VEXALON_APP_DIR", ("./" + folder.filename().string() + "/").c_str(), 1);
    HAL_loadProperties();
    // The folder was made absolute during the load, so changing the directory afterwards does not
    // move it.
    std::filesystem::current_path("/");  // moving on later changes nothing
    EXPECT_EQ(appProperty(u"MIDlet-Name"), u"Relative");
    EXPECT_EQ(std::u16string(HAL_getApplicationFolder()), windowsPath(app.path()));
    // The path is spelled in other letter cases than the folder and file written, and the open is
    // expected to succeed all the same.
    char16_t* path = HAL_buildPath(u"\\PROPERTIES\\", u"App.Prop");
    ASSERT_NE(path, nullptr);
    FILE* file = _wfopen(path, u"rt");
    HAL_free(path);
    EXPECT_NE(file, nullptr);
    if (file) {
        std::fclose(file);
    }
    std::filesystem::current_path(saved);
}

TEST_F(Properties, DeviceTextsOfSixtyFourCharactersAreRead)
{
    std::u16string model(64, u'm');
    // Sixty-four units is the longest text that is read whole; a null pointer leaves the third
    // text unset.
    wince::setDeviceTexts(model.c_str(), std::u16string(64, u'f').c_str(), nullptr);
    HAL_loadProperties();
    EXPECT_EQ(sysProperty(u"device.model"), model);
    EXPECT_EQ(sysProperty(u"device.manufacturer"), std::u16string(64, u'f'));
    // A longer text cannot be read whole, and is left empty.
    wince::setDeviceTexts(std::u16string(65, u'm').c_str(), nullptr, nullptr);
    HAL_loadProperties();
    // At 65 units the model is not read and comes back as an empty value, not as a cut one.
    EXPECT_EQ(sysProperty(u"device.model"), u"");
}

TEST_F(Properties, PointerQuirkFollowsTheDeviceClassAndScreen)
{
    struct Case {
        const char16_t* model;
        int width;
        int height;
        int32_t deviceClass;
        bool on;
        std::vector<int32_t> points;
    };
    // The model text together with the screen size chooses the device class. A class with the
    // quirk lists its points as x,y pairs, and the plain "HTC" model is on only at 320 x 240.
    const Case cases[] = {
        {u"Vexalon Desktop", 240, 320, 1, false, {}},
        {u"Microsoft DeviceEmulator", 240, 320, 2, false, {}},
        {u"HTC Touch Diamond P3700", 240, 320, 3, true, {407, 26}},
        {u"DIAM500", 240, 320, 3, true, {407, 26}},
        {u"HTC-P4600", 240, 320, 4, true, {407, 26, 505, 26}},
        {u"HTC", 320, 240, 5, true, {203, 13, 247, 13}},
        {u"HTC", 480, 640, 5, false, {}},
        {u"O2 Xda Atom Exec", 240, 320, 6, true, {171, 13}},
        {u"PA10A1", 240, 320, 7, true, {203, 13, 251, 13}},
        {u"htc", 240, 320, 1, false, {}},  // the model text matches exactly
    };
    for (const Case& c : cases) {
        wince::setDeviceTexts(c.model, nullptr, nullptr);
        wince::setScreenSize(c.width, c.height);
        HAL_loadProperties();
        EXPECT_EQ(HAL_getDeviceClass(), c.deviceClass);
        EXPECT_EQ(HAL_isQuirkOn(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS), c.on);
        // The count goes in as the room of 16 integers and comes back as the number written.
        int32_t points[16];
        int32_t count = 16;
        HAL_getQuirkInts(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, "WHERE", points, &count);
        EXPECT_EQ(std::vector<int32_t>(points, points + count), c.points);
    }
}

TEST_F(Properties, SystemPropertySwitchesTheQuirkOnAnyDevice)
{
    struct Case {
        const char16_t* model;
        const char* properties;
        bool on;
        std::vector<int32_t> points;
    };
    // Only a numeric non-zero value turns the quirk on, and "false", "0" and "yes" all turn it
    // off. A device's own points remain when the property sets only the switch, and the WHERE list
    // skips the non-numeric "x".
    const Case cases[] = {
        {u"HTC Touch Diamond P3700",
         "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS: false\n", false, {407, 26}},
        {u"HTC Touch Diamond P3700", "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS: 0\n",
         false, {407, 26}},
        {u"HTC Touch Diamond P3700", "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS: yes\n",
         false, {407, 26}},
        {u"Vexalon Desktop", "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS: 1\n", true, {}},
        {u"Vexalon Desktop",
         "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS: 7\n"
         "TQ_WINCE_PROPERTY_BUG_IGNORE_SOME_POINTER_EVENTS_WHERE: 1, 2,x,3,4\n",
         true, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        wince::setDeviceTexts(c.model, nullptr, nullptr);
        app.writeSysProperties(c.properties);
        HAL_loadProperties();
        EXPECT_EQ(HAL_isQuirkOn(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS), c.on) << c.properties;
        int32_t points[16];
        int32_t count = 16;
        HAL_getQuirkInts(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, "WHERE", points, &count);
        EXPECT_EQ(std::vector<int32_t>(points, points + count), c.points) << c.properties;
    }
}

TEST_F(Properties, QuirkIntegersStopAtTheAskedCount)
{
    wince::setDeviceTexts(u"HTC-P4600", nullptr, nullptr);
    HAL_loadProperties();
    int32_t points[3] = {-1, -1, -1};
    // Asking for two integers must leave the third slot untouched.
    int32_t count = 2;
    EXPECT_TRUE(HAL_getQuirkInts(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, "WHERE", points, &count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(points[2], -1);
    char16_t text[8];
    EXPECT_TRUE(HAL_getQuirkText(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, "WHERE", text, 8));
    // Eight units hold seven characters and the terminator, so the list is cut after "407,26,".
    EXPECT_EQ(std::u16string(text), u"407,26,");  // cut to the buffer
    // An unknown name answers false and leaves an empty string in the buffer.
    EXPECT_FALSE(HAL_getQuirkText(HAL_QUIRK_IGNORE_SOME_POINTER_EVENTS, "OTHER", text, 8));
    EXPECT_EQ(text[0], 0);
}

std::map<std::string, std::string> builtIns()
{
    std::map<std::string, std::string> table;
    // The callback gets the map through the context pointer, and a key listed twice fails the test
    // because emplace does not add it.
    HAL_listBuiltInProperties(
        [](void* context, const char* key, const char* value) {
            auto& t = *static_cast<std::map<std::string, std::string>*>(context);
            EXPECT_TRUE(t.emplace(key, value).second) << "twice: " << key;
        },
        &table);
    return table;
}

TEST(BuiltInProperties, FixedAnswersLocaleAndUniqueIdentifier)
{
    setenv("LANG", "it_IT.UTF-8", 1);
    // LC_ALL would take precedence over LANG, so it is cleared for the locale to follow LANG.
    unsetenv("LC_ALL");
    std::map<std::string, std::string> table = builtIns();
    EXPECT_EQ(table["microedition.configuration"], "CLDC-1.1");
    EXPECT_EQ(table["microedition.profiles"], "MIDP-2.0");
    EXPECT_EQ(table["microedition.encoding"], "UTF-8");
    EXPECT_EQ(table["microedition.locale"], "it-it");
    EXPECT_EQ(table["microedition.commports"], "");
    EXPECT_EQ(table["com.tarquel.velto.hal.platform"], "WindowsMobile");
    EXPECT_EQ(table["com.tarquel.velto.hal.version"], "1");
    const std::string& id = table["com.tarquel.velto.hal.uniqueid"];
    // The identifier is "Wind" followed by 40 lowercase hexadecimal digits.
    ASSERT_EQ(id.size(), 4u + 40u);
    EXPECT_EQ(id.substr(0, 4), "Wind");
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 4), std::string::npos);
    // A second listing must give the same identifier as the first.
    EXPECT_EQ(builtIns()["com.tarquel.velto.hal.uniqueid"], id);  // stable
    EXPECT_EQ(table.size(), 12u);
}

TEST(BuiltInProperties, LocalesByLanguage)
{
    // The listed languages each keep their region, Russian maps to "ru" alone, and every other
    // language, "C" included, falls back to "en-us".
    const std::pair<const char*, const char*> cases[] = {
        {"it_IT", "it-it"}, {"fr_FR", "fr-fr"}, {"pt_PT", "pt-pt"}, {"de_DE", "de-de"},
        {"es_ES", "es-es"}, {"ru_RU", "ru"},    {"en_GB", "en-us"}, {"nl_NL", "en-us"},
        {"C", "en-us"},
    };
    unsetenv("LC_ALL");
    for (const auto& [lang, locale] : cases) {
        setenv("LANG", lang, 1);
        ASSERT_NE(HAL_getLocale(), nullptr);
        EXPECT_STREQ(HAL_getLocale(), locale) << lang;
    }
}

}  // namespace
