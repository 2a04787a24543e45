// Small canvas operations: the scene window, the countdown byte, key
// forwarders and opening a URL.

#include <gtest/gtest.h>

#include "engine/support/TestGameCanvas.h"
#include "support/LangTestSupport.h"
#include "wince/testing.h"

using tq::TqCanvas;
using vxtest::GameCanvasFixture;

namespace {

// Adds nothing to GameCanvasFixture; the tests use its canvas, show and runUntil.
class TqCanvasAccessorsTest : public GameCanvasFixture {};

TEST_F(TqCanvasAccessorsTest, TheSceneWindowKeepsItsPositionAndNonNegativeSize)
{
    // mapOriginX holds the negated position: setting X to 12 leaves getMapX at 12 and mapOriginX
    // at -12.
    canvas->setMapPosition(12, -7);
    EXPECT_EQ(canvas->getMapX(), 12);
    EXPECT_EQ(canvas->getMapY(), -7);
    EXPECT_EQ(canvas->mapOriginX, -12);
    // setSceneSize answers false when both sizes are kept as given, and true when a negative one
    // had to become zero; the other size is still stored, as the height of 100 shows.
    EXPECT_FALSE(canvas->setSceneSize(300, 200));
    EXPECT_EQ(canvas->sceneWidth, 300);
    EXPECT_TRUE(canvas->setSceneSize(-1, 100));
    EXPECT_EQ(canvas->sceneWidth, 0);
    EXPECT_EQ(canvas->sceneHeight, 100);
    EXPECT_TRUE(canvas->setSceneSize(5, -5));
    EXPECT_EQ(canvas->sceneHeight, 0);
}

TEST_F(TqCanvasAccessorsTest, TheCountdownStopsAtFortyAnsweringZero)
{
    // nextCountdownValue answers the value and steps it down while it is above 40: 42 and 41 come
    // back, then the value rests at 40 and later calls answer zero.
    TqCanvas::countdownValue = 42;
    EXPECT_EQ(TqCanvas::nextCountdownValue(), 42);
    EXPECT_EQ(TqCanvas::nextCountdownValue(), 41);
    EXPECT_EQ(TqCanvas::nextCountdownValue(), 0);
    EXPECT_EQ(TqCanvas::nextCountdownValue(), 0);
    EXPECT_EQ(TqCanvas::countdownValue, 40);
}

TEST_F(TqCanvasAccessorsTest, PressAndReleaseTapsTheGameKeyAndAliasesForward)
{
    // The tap of '3' lands on game key 19; its press shows at the first latch and its release only
    // at the next.
    canvas->pressAndReleaseKey('3');
    canvas->latchKeys();
    EXPECT_TRUE(canvas->wasPressed(16 + 3));
    EXPECT_TRUE(canvas->getStatusByteAlias());
    canvas->latchKeys();
    EXPECT_TRUE(canvas->wasReleased(16 + 3)) << "the next frame's";
    EXPECT_EQ(canvas->getInitByteAlias(), 0);
    canvas->setFrameTimeBoundAAlias(30);
    canvas->setFrameTimeBoundBAlias(60);
    // After the reset the frame time reported is the lower bound, 30, while 60 becomes
    // maxFrameTime.
    canvas->resetFrameTimingAlias();
    EXPECT_EQ(canvas->getFrameTimeAlias(), 30);
    EXPECT_EQ(canvas->maxFrameTime, 60);
    canvas->setViewportAlias(200, 100);
    canvas->setViewportOffsetAlias(3, 4);
    EXPECT_EQ(canvas->getViewportWidthAlias(), 200);
    EXPECT_EQ(canvas->getViewportHeightAlias(), 100);
    EXPECT_EQ(canvas->getViewportOffsetXAlias(), 3);
    EXPECT_EQ(canvas->getViewportOffsetYAlias(), 4);
}

TEST_F(TqCanvasAccessorsTest, OpeningAUrlThatNeedsTheExitRequestsIt)
{
    wince::captureShellRequests(true); // the browser would start at shutdown
    show();
    // Waits for notice 0, so that the loop is running before the URL is opened.
    ASSERT_TRUE(runUntil([&] { return !canvas->notices.empty(); }));
    EXPECT_TRUE(canvas->openUrlAlias(vmString("http://example.invalid/")));
    // The open answers true and asks for the exit: notice 3 follows notice 0, and the application
    // state turns to STATE_STOPPING.
    EXPECT_EQ(canvas->noticeNumbers(), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(TqCanvas::applicationState, TqCanvas::STATE_STOPPING);
}

} // namespace
