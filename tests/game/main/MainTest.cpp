// The game hub: its shared context, the picture's place on screens of
// several sizes, the layout pass and the loading picture, the sound
// wrappers before and after sound is on, the font cache, the first frames,
// pause and resume, the random source and the exit path.

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HubTestIds.h"
#include "game/support/FakeScene.h"
#include "game/support/HubFixture.h"
#include "game/support/RecordingMediaManager.h"
#include "game/support/ScriptedRandom.h"
#include "java/lang/ArrayIndexOutOfBoundsException.h"
#include "javax/microedition/lcdui/Image.h"
#include "support/LangTestSupport.h"
#include "ui/ResManager.h"

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using main::Main;
using scene::SceneManager;
using vxtest::FakeScene;
using vxtest::RecordingMediaManager;

namespace {

using Calls = std::vector<std::string>;

// A random source that answers the values it is given, in turn.
class MainTest : public vxtest::HubFixture {
protected:
    // Every test starts from a hub that is already made; the fixture's own set-up runs first, and
    // makeGame then builds the game on it.
    void SetUp() override
    {
        HubFixture::SetUp();
        makeGame();
    }

    // The hub lives in the static Main::instance, so tests reach its instance members through this
    // accessor.
    static VMPtr<Main> hub() { return Main::instance; }

    vxtest::FakeScenes scenes;
};

// ---- The shared context -------------------------------------------------------------------

TEST_F(MainTest, InitSetsUpTheSharedContextAndFontZero)
{
    // Main keeps the canvas as a TqCanvas, so the fixture's canvas is cast to that type before the
    // pointers are compared.
    EXPECT_EQ(Main::canvas.get(), static_cast<tq::TqCanvas*>(canvas.get()));
    EXPECT_NE(hub()->globals, nullptr);
    EXPECT_NE(Main::game, nullptr);
    EXPECT_NE(Main::random, nullptr);
    EXPECT_NE(Main::resManager, nullptr);
    // Init leaves the scene manager and the texts empty; both arrive with the first update.
    EXPECT_EQ(Main::sceneManager, nullptr) << "made by the first frame";
    EXPECT_EQ(Main::texts, nullptr);
    EXPECT_TRUE(Main::layoutPending);
    EXPECT_TRUE(Main::loadingPicturePending);
    EXPECT_FALSE(Main::soundEnabled);
    EXPECT_EQ(hub()->mediaManager, nullptr);

    // Font slot 0 is filled during init, and slot 1 stays empty until it is first selected.
    ASSERT_NE(hub()->fontGlyphs, nullptr);
    ASSERT_NE(hub()->fontGlyphs->get(0), nullptr);
    EXPECT_EQ(hub()->fontGlyphs->get(1), nullptr) << "font 1 loads on its first selection";
    // loadedFontIds records which gob set each slot holds, so a later select of the same slot can
    // skip loading.
    EXPECT_EQ((*Main::loadedFontIds)[0], hubtest::FONT_0);
    EXPECT_EQ(Main::currentFontId, hubtest::FONT_0);
    // The font draws from the very array in slot 0, and the pointers are compared rather than the
    // contents.
    EXPECT_EQ(Main::font->getGlyphs().get(), hub()->fontGlyphs->get(0).get());
}

// The first update only makes the manager, and scene 0 runs its load steps inside that making; a
// scene's update step first appears on the second frame.
TEST_F(MainTest, TheFirstFrameOnlyMakesTheSceneManagerWhichShowsSceneZero)
{
    hub()->update();
    ASSERT_NE(Main::sceneManager, nullptr);
    EXPECT_EQ(SceneManager::instance.get(), Main::sceneManager.get());
    // Making the manager also selects the SceneManager::TEXTS table, whose first string in the
    // test data is "Hello".
    EXPECT_EQ(Main::textId, SceneManager::TEXTS);
    ASSERT_NE(Main::texts, nullptr);
    EXPECT_EQ(vmText(Main::texts->getString(0)), "Hello");
    // The logo scene loads inside the manager's making; nothing is updated.
    EXPECT_EQ(FakeScene::stepsOf(0), (Calls{"load", "load2", "texts"}));

    hub()->update();
    EXPECT_EQ(FakeScene::stepsOf(0), (Calls{"load", "load2", "texts", "update"}));
}

// Pausing is passed on to the scene as a "pause" step, and an update made while paused adds no
// step.
TEST_F(MainTest, WhilePausedFramesDoNothingAndTheSceneHearsOfThePause)
{
    hub()->update();
    hub()->pause();
    EXPECT_TRUE(hub()->paused);
    hub()->update();
    EXPECT_EQ(FakeScene::stepsOf(0), (Calls{"load", "load2", "texts", "pause"}));

    // After resume, the next update reaches the scene again.
    hub()->resume();
    EXPECT_FALSE(hub()->paused);
    hub()->update();
    EXPECT_EQ(FakeScene::stepsOf(0).back(), "update");
}

// A paused hub makes no scene manager, and neither does afterResume. Only the first unpaused
// update creates it.
TEST_F(MainTest, PauseAndResumeBeforeTheFirstFrame)
{
    hub()->pause();
    hub()->update();
    EXPECT_EQ(Main::sceneManager, nullptr);
    hub()->resume();
    hub()->afterResume();
    EXPECT_EQ(Main::sceneManager, nullptr);
    hub()->update();
    EXPECT_NE(Main::sceneManager, nullptr);
}

// ---- Where the picture sits -----------------------------------------------------------------

struct ScreenSize {
    // The screen size the window opens with, and the picture offsets the layout pass is expected
    // to give for it.
    int32_t width, height;
    int32_t offsetX, offsetY;
};

// openWindow runs before makeGame, so the hub already sees the screen size when it is made.
class MainLayoutTest : public vxtest::HubFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        openWindow(GetParam().width, GetParam().height);
        makeGame();
    }

    vxtest::FakeScenes scenes;
};

TEST_P(MainLayoutTest, TheLayoutPassCentresThePictureAndTellsTheCanvas)
{
    const ScreenSize& screen = GetParam();
    ASSERT_EQ(canvas->getWidth(), screen.width);
    ASSERT_EQ(canvas->getHeight(), screen.height);
    // The first frame makes the scene manager, so the paint below has a scene to draw.
    Main::instance->update();
    std::vector<std::pair<int32_t, int32_t>> seen;
    // Each paint of the scene records the Graphics translation in effect at that moment.
    FakeScene::onPaint = [&](FakeScene&, VMPtr<Graphics> g) {
        seen.push_back({g->getTranslateX(), g->getTranslateY()});
    };

    VMPtr<Image> image = Image::createImage(screen.width, screen.height, false, 0xFFFFFF);
    VMPtr<Graphics> g = image->getGraphics();
    Main::instance->paint(g);

    // The expected values fit half of the spare room, truncated toward zero: (480 - 240) / 2 =
    // 120, (200 - 240) / 2 = -20, and (241 - 240) / 2 = 0, so a single odd pixel does not shift
    // the picture.
    EXPECT_EQ(Main::offsetX, screen.offsetX);
    EXPECT_EQ(Main::offsetY, screen.offsetY);
    EXPECT_EQ(canvas->getViewportOffsetX(), screen.offsetX);
    EXPECT_EQ(canvas->getViewportOffsetY(), screen.offsetY);
    EXPECT_FALSE(Main::layoutPending);
    // The scene is painted exactly once, inside a translation by the offset.
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{screen.offsetX, screen.offsetY}}))
        << "the scene draws in the picture's coordinates";
    // Once paint returns, the translation is back at zero for the caller.
    EXPECT_EQ(g->getTranslateX(), 0);
    EXPECT_EQ(g->getTranslateY(), 0);
}

// A smaller or larger screen than the picture gives negative or positive offsets. Each case is
// named by its size, for example 176x208.
INSTANTIATE_TEST_SUITE_P(Screens, MainLayoutTest,
                         ::testing::Values(ScreenSize{240, 320, 0, 0}, ScreenSize{480, 640, 120, 160},
                                           ScreenSize{200, 320, -20, 0}, ScreenSize{176, 208, -32, -56},
                                           ScreenSize{241, 321, 0, 0}, ScreenSize{320, 240, 40, -40}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The pixels of an image as 0xRRGGBB.
std::vector<int32_t> pixels(const VMPtr<Image>& image)
{
    int32_t w = image->getWidth(), h = image->getHeight();
    VMPtr<VMArray<int32_t, 1>> rgb = VMArray<int32_t, 1>::newArray(w * h);
    // The whole image is read, with the scan length equal to its width and no offset.
    image->getRGB(rgb, 0, w, 0, 0, w, h);
    std::vector<int32_t> out(rgb->elements(), rgb->elements() + w * h);
    // The alpha byte is masked off, so comparisons see only the colour.
    for (int32_t& p : out)
        p &= 0xFFFFFF;
    return out;
}

TEST_F(MainTest, TheLayoutPassClearsTheScreenAndShowsTheLoadingPictureOnce)
{
    // The image is exactly the picture's size, so the offsets are zero and the picture lands in
    // the middle of this image.
    const int32_t w = Main::WIDTH, h = Main::HEIGHT;
    VMPtr<Image> image = Image::createImage(w, h, false, 0xFFFFFF);
    Main::instance->paint(image->getGraphics());
    EXPECT_FALSE(Main::loadingPicturePending);

    // Gob 0 of the set: 4 x 2 pixels, its hot spot 2 right and 1 down.
    std::vector<int32_t> after = pixels(image);
    int32_t inked = 0;
    for (int32_t y = 0; y < h; y++) {
        for (int32_t x = 0; x < w; x++) {
            // The 4 x 2 gob is drawn with its hot spot at the centre, so it covers columns w/2-2
            // to w/2+1 and rows h/2-1 to h/2. Every other pixel must have been cleared to black.
            bool inPicture = x >= w / 2 - 2 && x < w / 2 + 2 && y >= h / 2 - 1 && y < h / 2 + 1;
            int32_t p = after[size_t(y * w + x)];
            if (inPicture)
                inked += p != 0;
            else
                ASSERT_EQ(p, 0) << "at " << x << ", " << y;
        }
    }
    // At least one pixel of the picture must carry colour. Not all of them have to, since the
    // picture may contain black pixels.
    EXPECT_GT(inked, 0);

    // Without a pending layout nothing is cleared; the next pass clears
    // without the picture.
    VMPtr<Image> second = Image::createImage(w, h, false, 0xFFFFFF);
    // A snapshot of the fresh white image, taken before any paint.
    std::vector<int32_t> untouched = pixels(second);
    Main::instance->paint(second->getGraphics());
    // With no layout pending and no scene manager yet, paint leaves the image exactly as it was.
    EXPECT_EQ(pixels(second), untouched);
    // Forcing a layout clears the image again, but the loading picture was already shown, so
    // everything stays black.
    Main::layoutPending = true;
    Main::instance->paint(second->getGraphics());
    EXPECT_EQ(pixels(second), std::vector<int32_t>(size_t(w * h), 0));
}

TEST_F(MainTest, AnUnreadableLoadingPictureIsSaidOnceUntilReadAgainAndTheScreenStillCleared)
{
    const int32_t w = Main::WIDTH, h = Main::HEIGHT;
    VMPtr<Image> image = Image::createImage(w, h, false, 0xFFFFFF);
    // A scene entry: a layout pass with the picture, then a frame without.
    auto enterScene = [&] {
        Main::layoutPending = true;
        Main::loadingPicturePending = true;
        Main::instance->paint(image->getGraphics());
        Main::instance->paint(image->getGraphics());
    };
    // The loading picture's file, emptied or damaged; between the cases it
    // is read again.
    for (const std::string& bytes : {std::string(), std::string(40, '\x7F')}) {
        SCOPED_TRACE(bytes.size());
        app.write("rsc/RP1part2.rp", bytes);
        ::testing::internal::CaptureStderr();
        // Two scene entries produce only one message, so a failed read is reported once until the
        // file is read successfully again.
        enterScene();
        enterScene();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "The loading picture is not shown: Gob set 0x415 (1045) of pack RP1 in "
                  "/RP1part2.rp cannot be read (java.lang.RuntimeException: /RP1part2.rp: damaged "
                  "(java.io.EOFException))\n");
        // Even on failure both flags are cleared and the whole screen is still blacked out.
        EXPECT_FALSE(Main::loadingPicturePending);
        EXPECT_FALSE(Main::layoutPending);
        EXPECT_EQ(pixels(image), std::vector<int32_t>(size_t(w * h), 0));

        // Only the damaged part is restored from the hub pack, after which the picture shows again
        // with no message.
        app.copyPack(VX_HUB_PACK, [](const std::string& name) { return name == "RP1part2.rp"; });
        ::testing::internal::CaptureStderr();
        enterScene();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(pixels(image), std::vector<int32_t>(size_t(w * h), 0));
    }
}

// ---- Sound ----------------------------------------------------------------------------------

TEST_F(MainTest, SoundOperationsBeforeTheFirstSoundOnDoNothing)
{
    // An odd music id is planted so that any change made by these calls would show.
    Main::musicId = 77;
    hub()->soundOff();
    hub()->closeSound();
    hub()->replayMusic();
    hub()->stopAllSounds();
    hub()->stopOtherChannels();
    hub()->playMusic(5);
    EXPECT_EQ(hub()->mediaManager, nullptr);
    EXPECT_EQ(Main::musicId, 77);
    EXPECT_FALSE(Main::soundEnabled);

    // A manager that exists while sound is off hears nothing either.
    VMPtr<RecordingMediaManager> sound = plantSound();
    Main::stopOthersPending = true;
    hub()->replayMusic();
    hub()->stopAllSounds();
    hub()->stopOtherChannels();
    hub()->playMusic(5);
    EXPECT_EQ(sound->calls, Calls{});
}

TEST_F(MainTest, TheFirstSoundOnMakesTheEngineSoundManager)
{
    // With no manager yet, the first soundOn makes the engine manager and hands the same object to
    // the canvas.
    hub()->soundOn(4);
    ASSERT_NE(hub()->mediaManager, nullptr);
    EXPECT_EQ(VMPtr<tq::MediaManager>(canvas->mediaManager).get(), hub()->mediaManager.get())
        << "the canvas ticks the same manager";
    EXPECT_EQ(hub()->mediaManager->getChannelCount(), Main::SOUND_SLOTS);
    EXPECT_TRUE(Main::soundEnabled);
    EXPECT_EQ(Main::musicId, 4);
    // The pack is closed again once soundOn returns.
    EXPECT_EQ(tq::io::resource::ResourcePack::currentPart, -1) << "the pack is closed";
}

TEST_F(MainTest, SoundOnLoadsTheMusicWithoutPlayingIt)
{
    VMPtr<RecordingMediaManager> sound = plantSound();
    Main::stopOthersPending = true;
    hub()->soundOn(4);
    // soundOn unloads and reloads the music channel, but plays nothing. It also clears the pending
    // stop of the other channels.
    EXPECT_EQ(sound->calls, (Calls{"unload 3", "load 3 1081 -1 0"}));
    EXPECT_TRUE(Main::soundEnabled);
    EXPECT_FALSE(Main::stopOthersPending);
    EXPECT_EQ(Main::musicId, 4);

    sound->calls.clear();
    hub()->replayMusic();
    // replayMusic is what starts the loaded music.
    EXPECT_EQ(sound->calls, (Calls{"play 1 3"}));
}

TEST_F(MainTest, PlayMusicReloadsOnlyForAnotherId)
{
    VMPtr<RecordingMediaManager> sound = soundOnLogged(4);
    // Asking again for the current music id makes no call.
    hub()->playMusic(4);
    EXPECT_EQ(sound->calls, Calls{});

    hub()->playMusic(8);
    // A different id reloads the music channel and records the new id, but does not start playing.
    EXPECT_EQ(sound->calls, (Calls{"unload 3", "load 3 1081 -1 0"})) << "nothing plays yet";
    EXPECT_EQ(Main::musicId, 8);
}

TEST_F(MainTest, StopOtherChannelsKeepsChannelTwoAndRunsOncePerRequest)
{
    VMPtr<RecordingMediaManager> sound = soundOnLogged(4);
    // Nothing is stopped unless a stop was requested through stopOthersPending.
    hub()->stopOtherChannels();
    EXPECT_EQ(sound->calls, Calls{}) << "no stop was asked for";

    Main::stopOthersPending = true;
    hub()->stopOtherChannels();
    // All ten channels except channel 2 are stopped, one call each.
    EXPECT_EQ(sound->calls, (Calls{"stop 0", "stop 1", "stop 3", "stop 4", "stop 5", "stop 6",
                                   "stop 7", "stop 8", "stop 9"}));
    // The request is consumed, so a second call makes no further stops.
    EXPECT_FALSE(Main::stopOthersPending);
    sound->calls.clear();
    hub()->stopOtherChannels();
    EXPECT_EQ(sound->calls, Calls{});
}

TEST_F(MainTest, SoundOffAndCloseSound)
{
    VMPtr<RecordingMediaManager> sound = soundOnLogged(4);
    hub()->stopAllSounds();
    // stopAllSounds issues a single stop with -1 rather than one stop per channel.
    EXPECT_EQ(sound->calls, (Calls{"stop -1"}));

    sound->calls.clear();
    // soundOff stops everything too, then turns sound off and forgets the music id. The manager
    // object itself is kept.
    hub()->soundOff();
    EXPECT_EQ(sound->calls, (Calls{"stop -1"}));
    EXPECT_FALSE(Main::soundEnabled);
    EXPECT_EQ(Main::musicId, -1);
    EXPECT_EQ(hub()->mediaManager.get(), static_cast<tq::MediaManager*>(sound.get()))
        << "the manager stays for the next sound on";

    hub()->soundOn(6);
    sound->calls.clear();
    // closeSound closes the manager and drops it. A second closeSound makes no call, because no
    // manager is left.
    hub()->closeSound();
    EXPECT_EQ(sound->calls, (Calls{"close"}));
    EXPECT_EQ(hub()->mediaManager, nullptr);
    EXPECT_FALSE(Main::soundEnabled);
    EXPECT_EQ(Main::musicId, -1);
    hub()->closeSound();
    EXPECT_EQ(sound->calls, (Calls{"close"}));
}

TEST_F(MainTest, AfterResumeRestartsTheMusicExceptInThePlayScene)
{
    VMPtr<RecordingMediaManager> sound = soundOnLogged(4);
    hub()->afterResume();
    // Without a scene manager, afterResume does nothing at all.
    EXPECT_EQ(sound->calls, Calls{}) << "no scene manager yet: nothing";

    hub()->update();
    sound->calls.clear();
    hub()->afterResume();
    // Once the first frame has run, afterResume replays the music.
    EXPECT_EQ(sound->calls, (Calls{"play 1 3"}));

    Main::sceneManager->changeScene(SceneManager::MAIN_GAME);
    sound->calls.clear();
    // The scene log is cleared so that only the steps afterResume causes remain.
    FakeScene::log.clear();
    hub()->afterResume();
    EXPECT_EQ(sound->calls, Calls{});
    // In the MAIN_GAME scene, afterResume plays no music and tells the scene to pause instead.
    EXPECT_EQ(FakeScene::stepsOf(SceneManager::MAIN_GAME), (Calls{"pause"}));
}

// ---- Fonts ----------------------------------------------------------------------------------

TEST_F(MainTest, SelectFontLoadsOnceAndHandsOnlyANewSetToTheFont)
{
    VMPtr<VMArray<tq::Gob, 1>> font0 = hub()->fontGlyphs->get(0);
    // Selecting the current slot loads nothing and leaves the font on the same array.
    hub()->selectFont(0);
    EXPECT_EQ(hub()->fontGlyphs->get(0).get(), font0.get()) << "nothing loaded again";
    EXPECT_EQ(Main::font->getGlyphs().get(), font0.get());

    // Slot 1 is loaded on its first selection. Its id is recorded and made current, and the pack
    // is closed afterwards.
    hub()->selectFont(1);
    VMPtr<VMArray<tq::Gob, 1>> font1 = hub()->fontGlyphs->get(1);
    ASSERT_NE(font1, nullptr);
    EXPECT_EQ((*Main::loadedFontIds)[1], hubtest::FONT_1);
    EXPECT_EQ(Main::currentFontId, hubtest::FONT_1);
    EXPECT_EQ(Main::font->getGlyphs().get(), font1.get());
    EXPECT_EQ(tq::io::resource::ResourcePack::currentPart, -1) << "the pack is closed";

    // Going back to slot 0 reuses the array that is already loaded.
    hub()->selectFont(0);
    EXPECT_EQ(Main::font->getGlyphs().get(), font0.get());
}

TEST_F(MainTest, AReleasedCurrentFontLoadsAgainButTheFontKeepsItsGlyphs)
{
    VMPtr<VMArray<tq::Gob, 1>> before = hub()->fontGlyphs->get(0);
    // Releasing the set empties slot 0 and marks its id -1, even though it is the current font.
    hub()->releaseGobSet(0);
    EXPECT_EQ(hub()->fontGlyphs->get(0), nullptr);
    EXPECT_EQ((*Main::loadedFontIds)[0], -1);

    // Selecting the slot again loads a fresh array into it, while the font still points at the
    // array it held before the release.
    hub()->selectFont(0);
    ASSERT_NE(hub()->fontGlyphs->get(0), nullptr);
    EXPECT_NE(hub()->fontGlyphs->get(0).get(), before.get());
    EXPECT_EQ((*Main::loadedFontIds)[0], hubtest::FONT_0);
    EXPECT_EQ(Main::font->getGlyphs().get(), before.get());
}

TEST_F(MainTest, AFontNumberOutsideTheTableThrowsAndChangesNothing)
{
    VMPtr<VMArray<tq::Gob, 1>> font0 = hub()->fontGlyphs->get(0);
    // The table has two slots, so 2, -1 and 1000 all throw with the bad index in the message. The
    // current font id and glyphs stay as they were.
    for (int32_t bad : {2, -1, 1000}) {
        EXPECT_TRUE(vmThrows<java::lang::ArrayIndexOutOfBoundsException>(
            [&] { hub()->selectFont(bad); }, ("Array index out of range: " + std::to_string(bad)).c_str()))
            << bad;
        EXPECT_EQ(Main::currentFontId, hubtest::FONT_0);
        EXPECT_EQ(Main::font->getGlyphs().get(), font0.get());
    }
}

// ---- Random source --------------------------------------------------------------------------

TEST_F(MainTest, NextRandomAbsNegatesWithWrapAroundSoTheSmallestIntStays)
{
    VMPtr<vxtest::ScriptedRandom> scripted = vxtest::ScriptedRandom::newInstance()->init();
    scripted->script = {INT_MIN, -5, 7, 0, INT_MAX, -INT_MAX};
    // The hub's static random source is replaced so the values drawn can be scripted.
    Main::random = scripted;
    std::vector<int32_t> drawn;
    for (int32_t k = 0; k < 6; k++)
        drawn.push_back(Main::nextRandomAbs());
    EXPECT_EQ(drawn, (std::vector<int32_t>{INT_MIN, 5, 7, 0, INT_MAX, INT_MAX}));
}

// ---- Exit -----------------------------------------------------------------------------------

TEST_F(MainTest, StopDropsTheSharedContextAndReleasesTheScene)
{
    // Builds up state for stop to tear down: a scene manager, font 1, a held resource, and a
    // cleared layout flag.
    hub()->update();
    hub()->selectFont(1);
    VMPtr<SceneManager> manager = Main::sceneManager;
    ui::ResManager::load(hubtest::LOADING, -1);
    ASSERT_EQ(ui::ResManager::used, 1);
    Main::layoutPending = false;

    // stop releases the scene and resets the shared statics and ids. It also raises layoutPending
    // again. The hub object and its font table survive.
    Main::stop();
    EXPECT_EQ(FakeScene::stepsOf(0).back(), "release");
    EXPECT_EQ(SceneManager::currentScene, nullptr);
    EXPECT_EQ(SceneManager::pointer, nullptr);
    EXPECT_EQ(Main::canvas, nullptr);
    EXPECT_EQ(Main::sceneManager, nullptr);
    EXPECT_EQ(Main::game, nullptr);
    EXPECT_EQ(Main::resManager, nullptr);
    EXPECT_EQ(ui::ResManager::used, 0);
    EXPECT_EQ((*Main::loadedFontIds)[0], -1);
    EXPECT_EQ((*Main::loadedFontIds)[1], -1);
    EXPECT_EQ(Main::currentFontId, -1);
    EXPECT_EQ(Main::textId, -1);
    EXPECT_EQ(Main::musicId, -1);
    EXPECT_EQ(Main::random, nullptr);
    EXPECT_EQ(Main::font, nullptr);
    EXPECT_EQ(Main::texts, nullptr);
    EXPECT_TRUE(Main::layoutPending);
    EXPECT_NE(Main::instance, nullptr) << "the hub itself stays";
    EXPECT_NE(hub()->fontGlyphs, nullptr);
}

TEST_F(MainTest, AHubMadeAfterAStopStartsAfresh)
{
    hub()->update();
    hub()->selectFont(1);
    Main::stop();

    // A new init after a stop registers the new hub as the instance and loads font 0 afresh.
    VMPtr<Main> again = Main::newInstance()->init(VMPtr<tq::TqCanvas>(canvas));
    EXPECT_EQ(Main::instance.get(), again.get());
    EXPECT_EQ(Main::currentFontId, hubtest::FONT_0);
    ASSERT_NE(again->fontGlyphs->get(0), nullptr);
    EXPECT_EQ(Main::font->getGlyphs().get(), again->fontGlyphs->get(0).get());
    // The fresh hub's first update makes a scene manager again.
    again->update();
    EXPECT_NE(Main::sceneManager, nullptr);
}

} // namespace
