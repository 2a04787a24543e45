// Special files where the program wants a regular one: a FIFO, a socket, a
// device or a folder is refused at once, with the failure the caller knows
// for a file that cannot be opened, by every stand-in function that opens a
// file by name.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "hal/hal.h"
#include "support/AppFolder.h"
#include "support/HalTestSupport.h"
#include "wince/MidiSynth.h"
#include "wince/file.h"
#include "wince/gdi.h"

namespace {

namespace fs = std::filesystem;
using vxtest::AppFolder;

enum class Kind { Fifo, Socket, Device, Folder };

const char* nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Fifo:
        return "FIFO";
    case Kind::Socket:
        return "socket";
    case Kind::Device:
        return "device";
    case Kind::Folder:
        return "folder";
    }
    return "?";
}

// Puts a special file of that kind at the host path.
void makeSpecial(Kind kind, const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    switch (kind) {
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
        break;
    case Kind::Socket: {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof(address.sun_path)) << path;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << path;
        ::close(fd);  // the socket file stays
        break;
    }
    case Kind::Device:
        fs::create_symlink("/dev/null", path);
        break;
    case Kind::Folder:
        fs::create_directory(path);
        break;
    }
}

// Runs the call on a thread of its own and tells whether it came back at
// once. One that blocks in the open of a FIFO is set free (the test opens
// the FIFO's other end) so that the test ends either way.
bool returnsAtOnce(const std::string& path, const std::function<void()>& call)
{
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    bool atOnce = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        int other = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (other >= 0) {
            ::close(other);
        }
    }
    runner.join();
    return atOnce;
}

constexpr Kind kKinds[] = {Kind::Fifo, Kind::Socket, Kind::Device, Kind::Folder};

// The opens of the file stand-ins, as the record stores (read, and the
// write of a new file), the packs and the property files make them.
TEST(SpecialFiles, FileFunctionsRefuseThemAtOnce)
{
    struct Open {
        const char* what;
        DWORD access;
        DWORD creation;
    };
    const Open opens[] = {
        {"read an existing file", GENERIC_READ, OPEN_EXISTING},
        {"write a file anew", GENERIC_WRITE, CREATE_ALWAYS},
        {"read and write, made when missing", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {"write an existing file emptied", GENERIC_WRITE, TRUNCATE_EXISTING},
    };
    AppFolder app;
    for (Kind kind : kKinds) {
        std::string name = std::string("special-") + nameOf(kind);
        std::string host = app.path() + "/" + name;
        makeSpecial(kind, host);
        std::u16string path(name.begin(), name.end());  // from the application folder
        for (const Open& open : opens) {
            SCOPED_TRACE(std::string(nameOf(kind)) + ": " + open.what);
            HANDLE file = nullptr;
            DWORD error = 0;
            EXPECT_TRUE(returnsAtOnce(host, [&] {
                SetLastError(0xDEADBEEF);
                file = CreateFileW(path.c_str(), open.access, 0, nullptr, open.creation,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
                error = GetLastError();
            }));
            EXPECT_EQ(file, INVALID_HANDLE_VALUE);
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
            if (file != INVALID_HANDLE_VALUE) {
                CloseHandle(file);
            }
        }
        for (const char16_t* mode : {u"rt", u"w", u"a+"}) {
            SCOPED_TRACE(std::string(nameOf(kind)) + ": _wfopen " +
                         std::string(mode, mode + std::char_traits<char16_t>::length(mode)));
            FILE* file = nullptr;
            EXPECT_TRUE(returnsAtOnce(host, [&] { file = _wfopen(path.c_str(), mode); }));
            EXPECT_EQ(file, nullptr);
            if (file) {
                std::fclose(file);
            }
        }
        EXPECT_TRUE(fs::exists(fs::symlink_status(host))) << "a refused open removes nothing";
    }
}

// A pack part, a record store's metadata and a property file replaced by a
// FIFO: the platform calls return at once, as for a file that cannot be
// opened.
TEST(SpecialFiles, PacksRecordStoresAndPropertiesDoNotWaitOnAFifo)
{
    AppFolder app;
    makeSpecial(Kind::Fifo, app.path() + "/rsc/RP1part0.rp");
    makeSpecial(Kind::Fifo, app.path() + "/database/store-saves/metadata.info");
    int32_t status = -1;
    HALResource* resource = reinterpret_cast<HALResource*>(1);
    EXPECT_TRUE(returnsAtOnce(app.path() + "/rsc/RP1part0.rp",
                              [&] { status = HAL_openResource(&resource, u"RP1part0.rp", 11); }));
    EXPECT_EQ(status, 4);
    EXPECT_EQ(resource, nullptr);

    uint8_t* bytes = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(returnsAtOnce(app.path() + "/rsc/RP1part0.rp",
                              [&] { status = HAL_loadResource(u"RP1part0.rp", 11, &bytes, &size); }));
    EXPECT_EQ(status, 4);

    // A store whose metadata is a FIFO opens as a damaged one, rebuilt from
    // its records; what it writes goes to a regular file, not to the FIFO.
    HALRecordStore* store = nullptr;
    std::string metadata = app.path() + "/database/store-saves/metadata.info";
    EXPECT_TRUE(returnsAtOnce(metadata, [&] { status = HAL_openRecordStore(&store, u"saves", 5, false); }));
    EXPECT_EQ(status, 0);
    ASSERT_NE(store, nullptr);
    const int8_t record[] = {1, 2, 3};
    int32_t id = 0;
    EXPECT_TRUE(returnsAtOnce(metadata, [&] { status = HAL_addRecord(store, &id, record, 3); }));
    EXPECT_EQ(status, 0);
    HAL_closeRecordStore(store);
    EXPECT_TRUE(fs::is_regular_file(metadata));
    EXPECT_GT(fs::file_size(metadata), 0u);

    // Last: the folder reloads its property files when it goes. An
    // application property file that is a FIFO reads as none; the system
    // file still loads.
    app.writeSysProperties("Shown: yes\n");
    makeSpecial(Kind::Fifo, app.path() + "/properties/app.prop");
    EXPECT_TRUE(returnsAtOnce(app.path() + "/properties/app.prop", [] { HAL_loadProperties(); }));
    EXPECT_EQ(HAL_getSystemPropertyLength(u"Shown", 5), 3);
    EXPECT_EQ(HAL_getApplicationPropertyLength(u"Shown", 5), -1);
    fs::remove(app.path() + "/properties/app.prop");
}

// The libraries that open their files by name: FreeType's faces and
// FluidSynth's sound font.
TEST(SpecialFiles, FontsAndTheSoundFontAreNotOpenedWhenSpecial)
{
    AppFolder app;
    makeSpecial(Kind::Fifo, app.path() + "/fonts/DejaVuSans.ttf");
    makeSpecial(Kind::Fifo, app.path() + "/GM.sf2");
    vxtest::ScopedEnv fonts("VX_FONT_DIR", (app.path() + "/fonts").c_str());
    vxtest::ScopedEnv soundFont("VEXALON_SOUNDFONT", (app.path() + "/GM.sf2").c_str());
    LOGFONTW logical{};
    logical.lfHeight = 12;
    std::char_traits<char16_t>::copy(logical.lfFaceName, u"Tahoma", 7);
    HFONT font = reinterpret_cast<HFONT>(1);
    EXPECT_TRUE(returnsAtOnce(app.path() + "/fonts/DejaVuSans.ttf",
                              [&] { font = CreateFontIndirectW(&logical); }));
    EXPECT_EQ(font, nullptr);
    if (MidiSynth::available()) {
        EXPECT_TRUE(returnsAtOnce(app.path() + "/GM.sf2", [] { MidiSynth synth(44100); }));
    }
}

}  // namespace
