// Touches matched against key regions press and release the canvas's game
// keys at once; the region list and the pool of held keys.

#include <atomic>
#include <cstdint>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/support/TestGameCanvas.h"
#include "tq/input/PointerInputEventManager.h"
#include "tq/input/PointerInputKeyManager.h"
#include "tq/input/PointerInputKeyRegion.h"
#include "vm/VMThread.h"
#include "wince/clock.h"

using tq::input::PointerInputEventManager;
using tq::input::PointerInputKeyManager;
using tq::input::PointerInputKeyRegion;
using vxtest::GameCanvasFixture;

namespace {

using M = PointerInputKeyManager;
using Region = PointerInputKeyRegion;

// A canvas (not shown) on the 240 x 400 screen, the managers set up as the
// loop's start does, no regions.
class PointerInputKeyManagerTest : public GameCanvasFixture {
protected:
    // The managers are static, so each test first drops any region list left behind, then clears
    // and latches the keys; the first latch in a test therefore starts from a frame where no key
    // is held or released.
    void SetUp() override
    {
        GameCanvasFixture::SetUp();
        canvas->startPointerInput();
        M::removeRegions(0);
        canvas->resetKeys();
        canvas->latchKeys();
    }
    // resetAll and removeRegions(0) clear the static manager, and the event manager that two tests
    // switch on is switched off again; without this the next test would begin with this test's
    // regions and held keys.
    void TearDown() override
    {
        M::resetAll();
        M::removeRegions(0);
        PointerInputEventManager::setEnabled(false);
        GameCanvasFixture::TearDown();
    }

    // Builds a region of any type through init(type, key) and then sets its rectangle; the capture
    // regions in these tests come from createKeyRegion instead.
    static VMPtr<Region> region(int8_t type, int8_t key, int32_t x, int32_t y, int32_t w,
                                int32_t h)
    {
        VMPtr<Region> r = Region::newInstance()->init(type, key);
        r->x = x;
        r->y = y;
        r->width = w;
        r->height = h;
        return r;
    }

    // Touches enter through the canvas's pointer callbacks in screen coordinates; the viewport
    // test shows the canvas shifting them by the viewport's offset before regions see them.
    void press(int32_t x, int32_t y) { canvas->pointerPressed(x, y); }
    void drag(int32_t x, int32_t y) { canvas->pointerDragged(x, y); }
    void release(int32_t x, int32_t y) { canvas->pointerReleased(x, y); }

    // (count, held, released) of key k in the frame latched now.
    std::tuple<int32_t, bool, bool> latched(int32_t k)
    {
        // Latching first makes each call one frame, so two calls in a row show two frames; this is
        // how the tests see a release that is held back until the frame after a press.
        canvas->latchKeys();
        return {canvas->getPressCount(k), canvas->isHeld(k), canvas->wasReleased(k)};
    }
};

using Frame = std::tuple<int32_t, bool, bool>;
// A press since the last latch: one press, held, no release.
const Frame kPressed{1, true, false};
// A key pressed in an earlier frame and not yet let go.
const Frame kStillHeld{0, true, false};
// The release shows for exactly one frame, and held is already false.
const Frame kReleased{0, false, true};
const Frame kNothing{0, false, false};

TEST_F(PointerInputKeyManagerTest, CaptureRegionHoldsItsKeyFromThePressWhereverTheTouchGoes)
{
    // Key 1 over x 10, y 10, 40 x 40; the press at (20, 20) falls inside it.
    VMPtr<Region> up = Region::createKeyRegion(1, 10, 10, 40, 40);
    ASSERT_TRUE(M::addRegion(up));
    press(20, 20);
    EXPECT_FALSE(canvas->isHeld(1)) << "the frame still shows the last latch";
    EXPECT_EQ(latched(1), kPressed) << "pressed at once, before any frame work";
    // The capture keeps the key while the touch leaves the rectangle for (200, 300).
    drag(200, 300);
    EXPECT_EQ(latched(1), kStillHeld);
    release(200, 300);
    EXPECT_EQ(latched(1), kReleased);
    EXPECT_FALSE(up->touched) << "released outside: no tap";
    // The key's state returns to the pool once the touch ends, so no slot stays taken.
    EXPECT_EQ(M::keyStateCount, 0);
}

TEST_F(PointerInputKeyManagerTest, CaptureRegionTappedInsideWithinOneFrame)
{
    VMPtr<Region> up = Region::createKeyRegion(1, 10, 10, 40, 40);
    M::addRegion(up);
    // The press and the release both land inside before any latch, and the region records this as
    // a tap.
    press(20, 20);
    release(25, 25);
    EXPECT_TRUE(up->tapped);
    EXPECT_EQ(latched(1), kPressed) << "the tap's release is the next frame's";
    EXPECT_TRUE(up->touched);
    EXPECT_FALSE(up->tapped);
    // After the first latch the region reports its press, while the release waits, so the game
    // sees the key down for a whole frame.
    EXPECT_TRUE(up->wasPressed());
    EXPECT_FALSE(up->wasReleased());
    // The second latch delivers the held-back release, and the third shows nothing left.
    EXPECT_EQ(latched(1), kReleased);
    EXPECT_TRUE(up->wasReleased());
    EXPECT_FALSE(up->touched);
    EXPECT_EQ(latched(1), kNothing);
}

TEST_F(PointerInputKeyManagerTest, DraggingIntoACaptureRegionPressesNothing)
{
    VMPtr<Region> up = Region::createKeyRegion(1, 10, 10, 40, 40);
    M::addRegion(up);
    // The touch starts outside; a capture region takes only a touch that starts inside it, so the
    // drags to (20, 20) and (25, 25) press nothing.
    press(100, 100);
    drag(20, 20);
    drag(25, 25);
    EXPECT_EQ(latched(1), kNothing);
    EXPECT_FALSE(up->touched);
    release(25, 25);
    EXPECT_EQ(latched(1), kNothing);
}

TEST_F(PointerInputKeyManagerTest, TwoCaptureRegionsOfOneKeyShareOneHold)
{
    // Two squares for key 6 side by side at x 0 and x 100; the press at (10, 110) hits the first
    // and the drag to (110, 110) the second.
    M::addRegion(Region::createKeyRegion(6, 0, 100, 50, 50));
    M::addRegion(Region::createKeyRegion(6, 100, 100, 50, 50));
    press(10, 110);
    drag(110, 110);
    // A single press in the frame, not two: both regions feed one state for key 6, and the release
    // also comes only once.
    EXPECT_EQ(latched(6), kPressed);
    drag(120, 120);
    EXPECT_EQ(latched(6), kStillHeld);
    release(120, 120);
    EXPECT_EQ(latched(6), kReleased);
}

TEST_F(PointerInputKeyManagerTest, HoldRegionPressesOnEntryAndReleasesOnExit)
{
    // A hold region follows the touch: leaving the 50 x 50 square at x 60 releases key 5 and
    // coming back at x 40 presses it again, all within one touch.
    M::addRegion(region(Region::TYPE_HOLD, 5, 0, 0, 50, 50));
    press(10, 10);
    EXPECT_EQ(latched(5), kPressed);
    drag(60, 10);
    EXPECT_EQ(latched(5), kReleased);
    drag(40, 10);
    EXPECT_EQ(latched(5), kPressed);
    release(40, 10);
    EXPECT_EQ(latched(5), kReleased);
}

TEST_F(PointerInputKeyManagerTest, TouchOnlyKeysArePressedByNumber)
{
    // Both squares cover (10, 10), so one press holds key -1 and key -64 together; the check on
    // key 1 shows that -1 does not share its state.
    M::addRegion(region(Region::TYPE_HOLD, -1, 0, 0, 50, 50));
    M::addRegion(region(Region::TYPE_HOLD, -64, 0, 0, 50, 50));
    press(10, 10);
    EXPECT_EQ(latched(-1), kPressed);
    EXPECT_TRUE(canvas->isHeld(-64));
    EXPECT_FALSE(canvas->isHeld(1)) << "key -1 is not key 1";
    release(10, 10);
    EXPECT_EQ(latched(-64), kReleased);
}

TEST_F(PointerInputKeyManagerTest, SwipeRegionTapsItsKeyByItsSteps)
{
    // A 100 x 100 swipe region with 10 steps over its extent, so one step per 10 units; the press
    // is at y 10 and only y changes afterwards.
    VMPtr<Region> r = region(Region::TYPE_SWIPE, 6, 0, 0, 100, 100);
    r->direction = 1;
    r->stepsPerExtent = 10;
    r->lastCoord = -1;
    M::addRegion(r);
    press(50, 10);
    // The virtual clock moves 20 between moves, so each drag comes later than the one before.
    wince::advanceVirtualClock(20);
    drag(50, 15);
    EXPECT_EQ(latched(6), kNothing) << "half a step";
    wince::advanceVirtualClock(20);
    // From y 10 to y 30 is 20 units, two steps, so two taps are queued and played out one frame at
    // a time.
    drag(50, 30);
    // Two complete taps, each seen pressed, then released.
    EXPECT_EQ(latched(6), kPressed);
    EXPECT_EQ(latched(6), kReleased);
    EXPECT_EQ(latched(6), kPressed);
    // The second tap's release still waits for its frame after the finger lifts, while lastCoord
    // goes back to -1 at once.
    release(50, 30);
    EXPECT_EQ(r->lastCoord, -1);
    EXPECT_EQ(latched(6), kReleased);
    EXPECT_EQ(latched(6), kNothing);
}

TEST_F(PointerInputKeyManagerTest, TouchesArriveInViewportCoordinates)
{
    PointerInputEventManager::setEnabled(true);
    canvas->setViewport(240, 320); // on a 240 x 400 screen: offset y 40
    ASSERT_EQ(canvas->getViewportOffsetY(), 40);
    M::addRegion(Region::createKeyRegion(1, 0, 0, 50, 50));
    press(10, 30); // viewport y -10: outside both
    EXPECT_EQ(latched(1), kNothing);
    // A touch outside the viewport queues no event either.
    EXPECT_EQ(PointerInputEventManager::getEventCount(), 0);
    // Screen y 45 is viewport y 5, inside the region's rows 0 to 50, so key 1 is pressed.
    press(10, 45);
    EXPECT_EQ(latched(1), kPressed);
    drag(10, 395); // viewport y 355: beyond the area's bottom edge
    release(10, 395);
    // Only the press and the release are queued, with no event for the drag, and the release's y
    // of 355 is clamped to 319, the last row of the 320-row viewport.
    ASSERT_TRUE(PointerInputEventManager::nextEvent());
    EXPECT_EQ(PointerInputEventManager::getType(), PointerInputEventManager::PRESSED);
    EXPECT_EQ(PointerInputEventManager::getY(), 5);
    ASSERT_TRUE(PointerInputEventManager::nextEvent());
    EXPECT_EQ(PointerInputEventManager::getType(), PointerInputEventManager::RELEASED);
    EXPECT_EQ(PointerInputEventManager::getY(), 319) << "clamped into the viewport";
    EXPECT_FALSE(PointerInputEventManager::nextEvent());
    EXPECT_EQ(latched(1), kReleased);
}

TEST_F(PointerInputKeyManagerTest, ResettingTheKeysReleasesATouchHoldAndForgetsIt)
{
    M::addRegion(region(Region::TYPE_HOLD, 8, 0, 0, 50, 50));
    press(10, 10);
    EXPECT_EQ(latched(8), kPressed);
    // Resetting empties the pool of held states and releases the key in the next frame, although
    // the finger never lifted.
    canvas->resetKeys();
    EXPECT_EQ(M::keyStateCount, 0);
    EXPECT_EQ(latched(8), kReleased);
    // The finger is still there: the next drag asks for the key afresh.
    drag(12, 12);
    EXPECT_EQ(latched(8), kPressed);
    release(12, 12);
    EXPECT_EQ(latched(8), kReleased);
}

TEST_F(PointerInputKeyManagerTest, ARemovedRegionsKeyIsReleasedByTheNextTouch)
{
    VMPtr<Region> r = region(Region::TYPE_HOLD, 2, 0, 0, 50, 50);
    M::addRegion(r);
    M::addRegion(region(Region::TYPE_HOLD, 3, 100, 0, 50, 50));
    press(10, 10);
    EXPECT_EQ(latched(2), kPressed);
    // Removing the region leaves key 2 held in the next frame; the key is let go only when the
    // next touch event is handled.
    M::removeRegion(r);
    EXPECT_EQ(latched(2), kStillHeld);
    drag(11, 11);
    EXPECT_EQ(latched(2), kReleased);
}

// ---- The region list ----

// The UI thread's touches against the canvas thread's latches, resets and
// region changes (the tsan run checks the locking): every lock is taken in
// the written order, so nothing deadlocks, and once the last touch ends no
// key is left held.
TEST_F(PointerInputKeyManagerTest, TouchesOnOneThreadWhileAnotherLatchesAndRegisters)
{
    PointerInputEventManager::setEnabled(true);
    // Four regions over the 240 x 400 screen: key 5 holds on the left half, key 1 captures on the
    // right, an OWN_KEY hold covers the top half and a swipe for touch-only key -3 covers the
    // bottom half.
    M::addRegion(region(Region::TYPE_HOLD, 5, 0, 0, 120, 400));
    M::addRegion(Region::createKeyRegion(1, 120, 0, 120, 400));
    M::addRegion(region(Region::TYPE_HOLD, Region::OWN_KEY, 0, 0, 240, 200));
    VMPtr<Region> swipe = region(Region::TYPE_SWIPE, -3, 0, 200, 240, 200);
    swipe->stepsPerExtent = 8;
    swipe->direction = 3;
    M::addRegion(swipe);
    // extra overlaps both halves and is added and removed by the canvas thread while the touches
    // go on.
    VMPtr<Region> extra = Region::createKeyRegion(6, 60, 100, 100, 100);
    std::atomic<bool> go{false};
    // The UI thread spins until go is set, so both threads start their loops together.
    VMTestThread ui([this, &go] {
        while (!go)
            VMThread::yield();
        for (int32_t i = 0; i < 3000; ++i) {
            // x runs over -10 to 249 and y over -10 to 409, so some touches fall just outside the
            // 240 x 400 screen on every side.
            int32_t x = (i * 37) % 260 - 10;
            int32_t y = (i * 91) % 420 - 10;
            // Every fifth step starts a touch, the step four later ends it and the three in
            // between drag; 2999 mod 5 is 4, so the last touch is released.
            if (i % 5 == 0)
                canvas->pointerPressed(x, y);
            else if (i % 5 == 4)
                canvas->pointerReleased(x, y);
            else
                canvas->pointerDragged(x, y);
            VMThread::yield();
        }
    });
    go = true;
    int32_t frame = 0;
    for (; !ui.finished(); ++frame) {
        canvas->latchKeys();
        // extra is added on frames 0, 3, 6 ... and removed on frames 1, 4, 7 ..., so addRegion
        // never finds it already in the list.
        if (frame % 3 == 0)
            M::addRegion(extra);
        else if (frame % 3 == 1)
            M::removeRegion(extra);
        // Every seventh frame drops all held keys while a touch may be in progress.
        if (frame % 7 == 0)
            canvas->resetKeys();
        while (PointerInputEventManager::nextEvent()) {
        }
        VMThread::yield();
    }
    ASSERT_TRUE(ui.join());
    EXPECT_GT(frame, 100) << "the two threads took turns";
    // A release with no touch in progress; the two latches after it let any pending release show
    // and then clear it.
    release(0, 0);
    canvas->latchKeys();
    canvas->latchKeys();
    EXPECT_EQ(M::keyStateCount, 0);
    EXPECT_EQ(canvas->getHeldMask(), 0);
    for (int32_t k : {-3, 5, 1, 6})
        EXPECT_FALSE(canvas->isHeld(k)) << k;
}

TEST_F(PointerInputKeyManagerTest, AddingGivesPerPointerArraysOnceRemovingTakesThem)
{
    VMPtr<Region> capture = Region::createKeyRegion(5, 0, 0, 10, 10);
    VMPtr<Region> hold = region(Region::TYPE_HOLD, 5, 0, 0, 10, 10);
    EXPECT_FALSE(M::addRegion(nullptr));
    ASSERT_TRUE(M::addRegion(capture));
    ASSERT_TRUE(M::addRegion(hold));
    // Adding gives the region a pressed array with one flag per pointer, here one.
    EXPECT_EQ(VMPtr<Region::BoolArray>(capture->pressed)->length, 1);
    EXPECT_TRUE(capture->captured);
    EXPECT_FALSE(hold->captured) << "only capture regions track captures";
    // The press inside sets pointer 0's capture flag, and the refused second add must leave that
    // flag set.
    press(5, 5);
    EXPECT_FALSE(M::addRegion(capture)) << "already registered";
    EXPECT_TRUE((*VMPtr<Region::BoolArray>(capture->captured))[0]) << "its flags stay";
    // Removing takes the arrays back, so pressed is null afterwards, and a second remove finds
    // nothing to take.
    EXPECT_TRUE(M::removeRegion(hold));
    EXPECT_FALSE(hold->pressed);
    EXPECT_FALSE(M::removeRegion(hold));
    EXPECT_EQ(M::getRegionCount(0), 1);
    release(5, 5);
}

TEST_F(PointerInputKeyManagerTest, RemoveRegionsByKey)
{
    VMPtr<Region> a = Region::createKeyRegion(5, 0, 0, 10, 10);
    VMPtr<Region> b = Region::createKeyRegion(2, 0, 0, 10, 10);
    VMPtr<Region> c = Region::createKeyRegion(5, 0, 0, 10, 10);
    VMPtr<Region> d = Region::createKeyRegion(-64, 0, 0, 10, 10);
    // a and c share key 5, and d uses touch-only key -64.
    for (const VMPtr<Region>& r : {a, b, c, d})
        M::addRegion(r);
    EXPECT_EQ(M::getRegionCount(5), 2);
    EXPECT_EQ(M::getRegionCount(0), 4);
    // Key 64 is not -64: removal matches the key code exactly.
    EXPECT_EQ(M::removeRegions(64), 0) << "no such key";
    // Removing by key returns how many regions went and takes back the arrays of each of them.
    EXPECT_EQ(M::removeRegions(5), 2);
    EXPECT_FALSE(a->pressed);
    EXPECT_FALSE(c->captured);
    EXPECT_EQ(M::removeRegions(-64), 1);

    // After the removals only b is left; a and c are appended behind it, so the list reads b, a,
    // c.
    VMPtr<M::RegionArray> out = M::RegionArray::newArray(3);
    M::addRegion(a);
    M::addRegion(c);
    EXPECT_EQ(M::getRegions(out, 0), 3);
    EXPECT_EQ(out->get(0), b);
    EXPECT_EQ(out->get(2), c);
    // a and c both match key 5, but the one-slot array takes only the first.
    EXPECT_EQ(M::getRegions(M::RegionArray::newArray(1), 5), 1) << "stops when full";
    EXPECT_EQ(M::getRegions(nullptr, 0), 0);

    // Key 0 drops the whole list and returns 0 here, and unlike removal by key it leaves each
    // region's arrays in place.
    EXPECT_EQ(M::removeRegions(0), 0);
    EXPECT_EQ(M::getRegionCount(0), 0);
    EXPECT_TRUE(a->pressed) << "dropping the list leaves the regions' arrays";
}

TEST_F(PointerInputKeyManagerTest, TouchesWithoutAListDoNothing)
{
    press(5, 5);
    release(5, 5);
    EXPECT_EQ(M::keyStateCount, 0);
}

TEST_F(PointerInputKeyManagerTest, RegionsWithoutAKeyIndexMatchButHoldNothing)
{
    // 0, 64, -65 and 126 have no key index: each region still matches and is marked touched at the
    // latch, but it takes no slot in the pool.
    for (int8_t key : {int8_t(0), int8_t(64), int8_t(-65), int8_t(126)}) {
        VMPtr<Region> r = Region::createKeyRegion(key, 0, 0, 10, 10);
        M::addRegion(r);
        press(5, 5);
        EXPECT_EQ(M::keyStateCount, 0) << int(key);
        M::latchRegions();
        EXPECT_TRUE(r->touched) << int(key);
        release(5, 5);
        // Each code gets an empty list again, so the next region is the only match.
        M::removeRegions(0);
    }
}

TEST_F(PointerInputKeyManagerTest, DisabledRegionIgnoresTouches)
{
    VMPtr<Region> r = region(Region::TYPE_HOLD, 3, 0, 0, 10, 10);
    // A disabled region is passed over when touches are matched: it holds no key, and touched
    // stays false after the latch.
    r->enabled = false;
    M::addRegion(r);
    press(5, 5);
    EXPECT_EQ(M::keyStateCount, 0);
    M::latchRegions();
    EXPECT_FALSE(r->touched);
}

TEST_F(PointerInputKeyManagerTest, HeldKeysStayPackedAtTheFrontOfThePool)
{
    // Three hold regions side by side; a press holds the first, drags move
    // along and back so states are freed out of order.
    VMPtr<Region> a = region(Region::TYPE_HOLD, 3, 0, 0, 20, 10);
    VMPtr<Region> b = region(Region::TYPE_HOLD, -1, 10, 0, 20, 10);
    VMPtr<Region> c = region(Region::TYPE_HOLD, 9, 20, 0, 20, 10);
    for (const VMPtr<Region>& r : {a, b, c})
        M::addRegion(r);
    // The pool rule: the keyStateCount live states fill slots 0 to count - 1, and keyStateSlot
    // maps each held key's index to a slot whose state names that key.
    auto checkPool = [](std::initializer_list<int8_t> held) {
        ASSERT_EQ(M::keyStateCount, int32_t(held.size()));
        for (int8_t k : held) {
            int32_t slot = (*VMPtr<M::IntArray>(M::keyStateSlot))[tq::TqCanvas::keyCodeToIndex(k)];
            ASSERT_GE(slot, 0) << int(k);
            ASSERT_LT(slot, M::keyStateCount) << int(k);
            EXPECT_EQ(VMPtr<M::KeyStateArray>(M::keyStates)->get(slot)->key, k);
        }
    };
    press(15, 5); // a and b
    checkPool({3, -1});
    // x 25 is past a's 0 to 20 but inside b (10 to 30) and c (20 to 40), so a's slot is freed
    // while b still holds one.
    drag(25, 5); // b and c: a freed, c fills in
    checkPool({-1, 9});
    drag(35, 5); // c only
    checkPool({9});
    release(35, 5);
    checkPool({});
    // A key that has no state maps to slot -1.
    EXPECT_EQ((*VMPtr<M::IntArray>(M::keyStateSlot))[tq::TqCanvas::keyCodeToIndex(9)], -1);
}

} // namespace
