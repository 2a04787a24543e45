// The game program started as a person starts it, headless: a start that
// cannot go on ends with code 1 and says why in a line on stderr, naming the
// file, the property or the class; the end signals end the program as its
// window's close does, also before it is up; and no run leaves its lock file
// behind.

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameRun.h"
#include "support/HalTestSupport.h"
#include "wince/mutex.h"

namespace startup_program {

using game_program::GameRun;
using game_program::RunOptions;
using game_program::copyGame;
using game_program::hasSanitizerReport;
using game_program::holdsLockOn;
using game_program::runGame;
using game_program::runGameSignalledOnceCaught;
using game_program::saveWritten;
using ::testing::HasSubstr;
using vxtest::AppFolder;

// The names the program locks: its own, and the one it has without
// properties.
const char16_t* const kLockNames[] = {u"Local\\Vexalon", u"Local\\_TQ_set_your_MIDlet-Name"};

// The lock files of this folder's runs that are still there.
std::vector<std::string> leftLockFiles()
{
    std::vector<std::string> left;
    for (const char16_t* name : kLockNames) {
        std::string file = wince::lockFileOf(name);
        if (!file.empty() && std::filesystem::exists(file))
            left.push_back(file);
    }
    return left;
}

// The names in a folder.
std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        all.push_back(text.substr(start, end - start));
    if (start < text.size())
        all.push_back(text.substr(start));
    return all;
}

// A run that ended as a close ends it: code 0, nothing said, no lock file.
void expectCleanEnd(const GameRun& run)
{
    EXPECT_FALSE(run.frozen);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(leftLockFiles(), ::testing::IsEmpty());
}

struct FailedStart {
    const char* what;
    // Damages the copy of the game's folder.
    void (*damage)(const AppFolder& app);
    bool inFolder;          // firstLine follows the folder's host path
    const char* firstLine;  // a part of stderr's first line
    size_t lineCount;       // of stderr
};

TEST(StartupTest, AStartThatCannotGoOnEndsWithOneAndSaysWhyInItsFirstLine)
{
    const FailedStart cases[] = {
        {"no properties folder",
         [](const AppFolder& app) { std::filesystem::remove_all(app.path() + "/properties"); },
         true, "/properties/app.prop not found: the application folder has no properties folder", 1},
        {"empty app.prop", [](const AppFolder& app) { app.writeAppProperties(""); },
         true, "/properties/app.prop is empty", 1},
        {"app.prop without MIDlet-1",
         [](const AppFolder& app) { app.writeAppProperties("MIDlet-Name: Vexalon\n"); },
         true, "/properties/app.prop has no \"MIDlet-1\"", 1},
        {"app.prop that is a folder",
         [](const AppFolder& app) {
             std::filesystem::remove(app.path() + "/properties/app.prop");
             std::filesystem::create_directory(app.path() + "/properties/app.prop");
         },
         true, "/properties/app.prop is a folder, not a file", 1},
        // The escaped exception, its trace and the platform's own fatal line.
        {"a class that does not exist",
         [](const AppFolder& app) {
             app.writeAppProperties("MIDlet-Name: Vexalon\nMIDlet-1: Vexalon, , main.Missing\n");
         },
         false, "Vexalon stopped: java.lang.ClassNotFoundException: main.Missing", 4},
        // Bytes of the file that would drive the terminal are shown escaped
        // (U+009B is one too); a character past U+FFFF stays whole.
        {"a class name with control characters",
         [](const AppFolder& app) {
             app.writeAppProperties("MIDlet-Name: Vexalon\nMIDlet-1: Vexalon, , "
                                    "main.Com\x1b[31mm\U0001F680n\u009b2J\x07MIDlet\n");
         },
         false,
         "Vexalon stopped: java.lang.ClassNotFoundException: "
         "main.Com\\x1b[31mm\U0001F680n\\x9b2J\\x07MIDlet",
         4},
    };
    for (const FailedStart& c : cases) {
        SCOPED_TRACE(c.what);
        AppFolder app;
        copyGame(app);
        c.damage(app);
        GameRun run = runGame(app);
        EXPECT_FALSE(run.frozen);
        EXPECT_EQ(run.status, 1);
        std::vector<std::string> said = lines(run.err);
        ASSERT_FALSE(said.empty());
        EXPECT_THAT(said[0], HasSubstr((c.inFolder ? app.path() : "") + c.firstLine));
        EXPECT_EQ(said.size(), c.lineCount) << run.err;
        for (const std::string& line : said) {
            EXPECT_TRUE(std::none_of(line.begin(), line.end(),
                                     [](char b) { return uint8_t(b) < 0x20 || b == 0x7F; }))
                << line;
            // UTF-8 has no encoded surrogate halves (ED A0 to ED BF).
            auto half = [](char a, char b) { return uint8_t(a) == 0xED && uint8_t(b) >= 0xA0; };
            EXPECT_EQ(std::adjacent_find(line.begin(), line.end(), half) - line.begin(),
                      line.end() - line.begin())
                << line;
        }
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(hasSanitizerReport(run.err)) << run.err;
        EXPECT_THAT(leftLockFiles(), ::testing::IsEmpty());
    }
}

TEST(StartupTest, TheUncaughtHandlersLineIsFollowedByTheStackTrace)
{
    AppFolder app;
    copyGame(app);
    app.writeAppProperties("MIDlet-Name: Vexalon\nMIDlet-1: Vexalon, , java.lang.Object\n");
    GameRun run = runGame(app);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> said = lines(run.err);
    ASSERT_GE(said.size(), 3u) << run.err;
    EXPECT_EQ(said[0], "Vexalon stopped: java.lang.InstantiationException: Class not a MIDlet");
    EXPECT_EQ(said[1], "Exception in thread \"System\" java.lang.InstantiationException: Class "
                       "not a MIDlet");
    EXPECT_EQ(said[2], "    at <unknown>");
}

// A second copy of one folder ends with 1 and its line, and the first plays
// on to a clean end that leaves only the game's own files in its folder;
// also when the second comes from another session (by ssh, sudo or cron)
// whose runtime and temporary folders differ, and when a clean-up removed
// from the folder all that the game did not bring meanwhile.
TEST(StartupTest, ASecondCopyFromTheSameFolderEndsWithOneAndSaysSo)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::vector<std::string> first;
        std::vector<std::string> second;  // each a path under the folder
        bool cleanUp;
    };
    const std::vector<std::string> sessionA = {"XDG_RUNTIME_DIR=/session-a", "TMPDIR=/session-a"};
    const std::vector<std::string> sessionB = {"XDG_RUNTIME_DIR=/session-b", "TMPDIR=/session-b"};
    const Case cases[] = {
        {"one environment", {}, {}, false},
        {"another session", sessionA, sessionB, false},
        {"another session, the folder cleaned up", sessionA, sessionB, true},
    };
    const std::set<std::string> gamesOwn = {"database", "properties", "rsc"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppFolder app;
        copyGame(app);
        // The game's folder is one inside app's, apart from the runs' output
        // and sessions.
        std::string folder = app.path() + "/game";
        fs::create_directory(folder);
        for (const char* part : {"rsc", "properties"})
            fs::rename(app.path() + "/" + part, folder + "/" + part);
        vxtest::ScopedEnv inGame("VEXALON_APP_DIR", folder.c_str());
        auto inFolder = [&](std::vector<std::string> environment) {
            for (std::string& entry : environment) {
                size_t value = entry.find('=') + 1;
                entry.insert(value, app.path());
                std::string session = entry.substr(value);
                fs::create_directory(session);
                fs::permissions(session, fs::perms::owner_all);
            }
            return environment;
        };
        std::vector<std::string> firstEnvironment = inFolder(c.first);
        std::vector<std::string> secondEnvironment = inFolder(c.second);
        std::promise<void> firstUp;
        std::promise<void> secondDone;
        std::shared_future<void> done = secondDone.get_future().share();
        bool told = false;
        // The first copy holds the name on the folder, then runs until the
        // second has ended.
        auto first = std::async(std::launch::async, [&] {
            auto whenSecondEnded = [&](pid_t pid) {
                if (!told) {
                    if (!holdsLockOn(pid, folder))
                        return false;
                    told = true;
                    firstUp.set_value();
                }
                return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            };
            return runGame(app, RunOptions().signalWhen(whenSecondEnded).in(firstEnvironment));
        });
        bool up = firstUp.get_future().wait_for(std::chrono::seconds(60)) ==
                  std::future_status::ready;
        GameRun second;
        if (up) {
            if (c.cleanUp) {
                for (const auto& entry : fs::directory_iterator(folder)) {
                    if (!gamesOwn.count(entry.path().filename().string()))
                        fs::remove_all(entry.path());
                }
            }
            second = runGame(app, RunOptions().in(secondEnvironment));
        }
        secondDone.set_value();
        GameRun firstRun = first.get();
        ASSERT_TRUE(up) << "the first copy did not come up";
        EXPECT_EQ(second.status, 1);
        std::vector<std::string> said = lines(second.err);
        ASSERT_EQ(said.size(), 1u) << second.err;
        EXPECT_EQ(said[0], "Vexalon is running already from " + folder + "; this copy ends.");
        expectCleanEnd(firstRun);
        EXPECT_EQ(namesIn(folder), gamesOwn);
        EXPECT_TRUE(fs::exists(folder + "/database/store-0"));
        for (const std::string& entry : firstEnvironment)
            EXPECT_TRUE(fs::is_empty(entry.substr(entry.find('=') + 1))) << entry;
    }
}

// Also when the signal comes twice at once, as from a supervisor that
// signals the program and then its group. The signal comes once the save is
// written, later by a while that takes it into the opening scenes.
TEST(StartupTest, EndSignalsWhilePlayingEndWithZeroAndKeepTheSave)
{
    const std::pair<int, int> sent[] = {{SIGHUP, 1}, {SIGINT, 1}, {SIGHUP, 2}, {SIGTERM, 2}};
    for (auto [signal, times] : sent) {
        SCOPED_TRACE(std::string(strsignal(signal)) + " x" + std::to_string(times));
        AppFolder app;
        copyGame(app);
        GameRun run = runGame(app, RunOptions()
                                       .signalWhen([&](pid_t) { return saveWritten(app); })
                                       .delayedBy(2)
                                       .sending(signal, times));
        EXPECT_TRUE(run.signalled);
        expectCleanEnd(run);
        EXPECT_TRUE(std::filesystem::exists(app.path() + "/database/store-0"));
        EXPECT_TRUE(std::filesystem::exists(app.path() + "/database/store-1"));
    }
}

TEST(StartupTest, AnEndSignalBeforeTheProgramIsUpEndsItWithZeroAndNothingHalfWritten)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        AppFolder app;
        copyGame(app);
        GameRun early = runGameSignalledOnceCaught(app, signal);
        if (!early.untraceable.empty())
            GTEST_SKIP() << early.untraceable;
        EXPECT_TRUE(early.signalled);
        EXPECT_FALSE(early.upWhenSignalled);
        expectCleanEnd(early);
        // Whatever the early end left, the next start reads without a word:
        // ended once it has read the save and written what it lacked.
        expectCleanEnd(
            runGame(app, RunOptions().signalWhen([&](pid_t) { return saveWritten(app); })));
    }
}

TEST(StartupTest, AKilledProgramsLockFileIsTakenOverByTheNextStartAndRemoved)
{
    AppFolder app;
    copyGame(app);
    std::string lockFile = wince::lockFileOf(kLockNames[0]);
    // Each run is ended once it holds the name: its lock file and its folder.
    auto holdsName = [&](pid_t pid) {
        return holdsLockOn(pid, lockFile) && holdsLockOn(pid, app.path());
    };
    GameRun killed = runGame(app, RunOptions().signalWhen(holdsName).sending(SIGKILL));
    EXPECT_TRUE(killed.signalled);
    EXPECT_EQ(killed.status, -1);
    EXPECT_EQ(leftLockFiles(), std::vector<std::string>{lockFile})
        << "a killed program cannot remove its lock file";
    // The kill may have cut the save short, which the next start may tell.
    GameRun next = runGame(app, RunOptions().signalWhen(holdsName));
    EXPECT_TRUE(next.signalled);
    EXPECT_FALSE(next.frozen);
    EXPECT_EQ(next.status, 0);
    EXPECT_THAT(leftLockFiles(), ::testing::IsEmpty());
}

} // namespace startup_program
