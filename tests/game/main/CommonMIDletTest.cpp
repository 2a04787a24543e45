// The game's MIDlet: the first start makes and shows the game, a later one
// only resumes it, a pause and a start go through the suspend and resume
// notices, and destroying closes the sound before the hub's context goes
// and the canvas stops.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/support/FakeScene.h"
#include "game/support/HubFixture.h"
#include "game/support/RecordingMediaManager.h"
#include "javax/microedition/lcdui/Display.h"
#include "support/LangTestSupport.h"
#include "tq/io/resource/ResourcePack.h"

using javax::microedition::lcdui::Display;
using main::Main;
using vxtest::FakeScene;
using vxtest::RecordingMediaManager;

namespace {

using Calls = std::vector<std::string>;

// HubFixture starts the game through startGame and holds the midlet, canvas, canvas thread, app
// folder and copyPack used here.
class CommonMIDletTest : public vxtest::HubFixture {
protected:
    // Linear search over the logged calls.
    static bool contains(const Calls& calls, const std::string& call)
    {
        for (const std::string& c : calls) {
            if (c == call)
                return true;
        }
        return false;
    }

    vxtest::FakeScenes scenes;
};

TEST_F(CommonMIDletTest, TheFirstStartMakesTheGameAndItsFramesRun)
{
    startGame();
    ASSERT_NE(canvas, nullptr) << "the canvas is the game's";
    ASSERT_NE(midlet->main, nullptr);
    EXPECT_EQ(Main::instance.get(), midlet->main.get());
    EXPECT_EQ(Main::canvas.get(), static_cast<tq::TqCanvas*>(canvas.get()));
    EXPECT_EQ(Display::getDisplay(VMPtr<main::CommonMIDlet>(midlet))->getCurrent().get(),
              static_cast<javax::microedition::lcdui::Displayable*>(canvas.get()));
    EXPECT_NE(Main::game, nullptr) << "the save data is loaded before the first show";

    // Frames run on the canvas thread, so the case polls until scene 0 has logged both an update
    // and a paint.
    ASSERT_TRUE(VMFixture_sleepUntil([] {
        std::vector<std::string> steps = FakeScene::stepsOf(0);
        return contains(steps, "update") && contains(steps, "paint");
    }));
    EXPECT_EQ(canvas->minFrameTime, 40);
    EXPECT_NE(Main::sceneManager, nullptr);
}

TEST_F(CommonMIDletTest, ALaterStartMakesNothingAndOnlyShowsTheCanvas)
{
    startGame();
    VMPtr<Main> hub = Main::instance;
    VMPtr<tq::TqCanvas> first = midlet->canvas;
    // A second startApp on a started MIDlet must reuse the canvas and hub, not build new ones.
    midlet->startApp();
    EXPECT_EQ(midlet->canvas.get(), first.get());
    EXPECT_EQ(Main::instance.get(), hub.get());
    EXPECT_EQ(midlet->main.get(), hub.get());
    EXPECT_TRUE(tq::TqCanvas::started);
}

TEST_F(CommonMIDletTest, PauseAndStartGoThroughSuspendAndResume)
{
    startGame();
    // Waiting for the scene manager lets the game settle before the sound is logged.
    ASSERT_TRUE(VMFixture_sleepUntil([] { return Main::sceneManager != nullptr; }));
    VMPtr<RecordingMediaManager> sound = soundOnLogged(3);

    midlet->pauseApp();
    // The pause is handled on the canvas thread; the case waits for the hub's paused flag before
    // checking the scene saw it.
    ASSERT_TRUE(VMFixture_sleepUntil([] { return Main::instance->paused; }));
    EXPECT_TRUE(contains(FakeScene::stepsOf(0), "pause"));

    // Clearing the log leaves only the calls the resume makes.
    sound->calls.clear();
    midlet->startApp();
    ASSERT_TRUE(VMFixture_sleepUntil([&] { return contains(sound->calls, "play 1 3"); }))
        << "the settled resume restarts the music";
    EXPECT_FALSE(Main::instance->paused);
}

TEST_F(CommonMIDletTest, DestroyClosesTheSoundBeforeTheHubGoesAndThenStopsTheCanvas)
{
    startGame();
    ASSERT_TRUE(VMFixture_sleepUntil([] { return Main::sceneManager != nullptr; }));
    VMPtr<RecordingMediaManager> sound = soundOnLogged(3);
    bool hubThereAtClose = false;
    bool canvasRunningAtClose = false;
    // The hook runs on each close; only when close is the first logged call does it record whether
    // the hub's canvas and game and the running state were still there.
    sound->onClose = [&] {
        if (sound->calls.size() == 1) {
            hubThereAtClose = Main::canvas != nullptr && Main::game != nullptr;
            canvasRunningAtClose = tq::TqCanvas::applicationState == tq::TqCanvas::STATE_RUNNING;
        }
    };

    midlet->destroyApp(true);
    ASSERT_FALSE(sound->calls.empty());
    EXPECT_EQ(sound->calls.front(), "close");
    EXPECT_TRUE(hubThereAtClose);
    EXPECT_TRUE(canvasRunningAtClose);
    // After destroy the MIDlet and the statics drop the hub, canvas and scene manager, while the
    // canvas object is told to exit and the state becomes stopping.
    EXPECT_EQ(midlet->main, nullptr);
    EXPECT_EQ(Main::canvas, nullptr);
    EXPECT_EQ(Main::sceneManager, nullptr);
    EXPECT_TRUE(canvas->exiting);
    EXPECT_EQ(tq::TqCanvas::applicationState, tq::TqCanvas::STATE_STOPPING);
    // The canvas thread ends on its own; the case waits for it rather than joining.
    EXPECT_TRUE(VMFixture_sleepUntil([&] { return !thread->isAlive(); }));
    EXPECT_NE(midlet->canvas, nullptr) << "the canvas is never dropped";
}

// The first start checks the game's seven parts before it makes anything.
TEST_F(CommonMIDletTest, AMissingOrShortPackFileStopsTheFirstStartWithItsName)
{
    struct Case {
        const char* file;
        size_t keep;         // bytes kept; 0 removes the file
        const char* thrown;  // the start of the exception's text
    } cases[] = {
        {"RP5part0.rp", 0, "java.io.IOException: /RP5part0.rp: missing"},
        {"RP6part3.png", 100, "java.io.IOException: /RP6part3.png: damaged (100 bytes, entry "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from a whole copy of the game's pack, then spoils one file.
        copyPack(VX_GAME_RSC);
        std::string path = app.path() + "/rsc/" + c.file;
        if (c.keep == 0)
            std::filesystem::remove(path);
        else
            std::filesystem::resize_file(path, c.keep);
        // checkedParts is static and outlives a MIDlet; each case sets it back to PACK_PARTS
        // before building a new MIDlet.
        main::CommonMIDlet::checkedParts = main::CommonMIDlet::PACK_PARTS;
        midlet = main::CommonMIDlet::newInstance()->init();
        std::string thrown;
        try {
            midlet->startApp();
        } catch (java::lang::Throwable* failed) {
            VMPtr<java::lang::Throwable> keep(failed);
            thrown = vmText(keep->toString());
        }
        // A failed start builds neither canvas nor hub and leaves no pack part current.
        EXPECT_THAT(thrown, ::testing::StartsWith(c.thrown));
        EXPECT_EQ(midlet->canvas, nullptr);
        EXPECT_EQ(midlet->main, nullptr);
        EXPECT_EQ(tq::io::resource::ResourcePack::currentPart, -1);
    }
    // Whole again, the start goes on.
    copyPack(VX_GAME_RSC);
    // With the pack whole again, a fresh MIDlet starts normally.
    midlet = main::CommonMIDlet::newInstance()->init();
    midlet->startApp();
    EXPECT_NE(midlet->main, nullptr);
    // The fixture's canvas and thread are set to this start's, as startGame would set them.
    canvas = vm_cast<main::CommonCanvas>(VMPtr<tq::TqCanvas>(midlet->canvas));
    thread = tq::TqCanvas::canvasThread;
}

TEST_F(CommonMIDletTest, PauseAndDestroyBeforeAnyStartDoNothing)
{
    // A MIDlet that never started has nothing to pause or destroy, and both calls leave it empty.
    midlet = main::CommonMIDlet::newInstance()->init();
    midlet->pauseApp();
    midlet->destroyApp(false);
    EXPECT_EQ(midlet->canvas, nullptr);
    EXPECT_EQ(midlet->main, nullptr);
}

} // namespace
