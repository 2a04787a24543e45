// The touch state as the canvas's pointer callbacks feed it, hit tests on
// item boxes and rectangles, and the direction buttons' key regions.

#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "tq/input/PointerInputEventManager.h"
#include "tq/input/PointerInputKeyManager.h"
#include "ui/Pointer.h"

using tq::input::PointerInputEventManager;
using tq::input::PointerInputKeyManager;
using ui::Pointer;

namespace {

using uitest::Ints;

// Builds the {x, y, width, height} int row that the hit tests, the item area and the direction
// regions below all take.
VMPtr<VMArray<int32_t, 1>> rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return uitest::intArray({x, y, w, h});
}

// The canvas's pointer input started as its loop starts it, no regions, and
// a fresh touch state.
class PointerTest : public uitest::UiFixture {
protected:
    // Pointer input is started before any region is removed or the Pointer is built, so every test
    // begins from the canvas's running state.
    void SetUp() override
    {
        UiFixture::SetUp();
        canvas->startPointerInput();
        // Key 0 stands for every key here: getRegionCount(0) later counts the regions of all four
        // buttons together.
        PointerInputKeyManager::removeRegions(0);
        // A new Pointer each test, but pressed, released and offsetY are reached through the
        // class, so the TearDown order below matters to the next test.
        pointer = Pointer::newInstance()->init();
    }
    // Held keys are reset before their regions go, and pointer events are disabled before the
    // canvas fixture is torn down.
    void TearDown() override
    {
        PointerInputKeyManager::resetAll();
        PointerInputKeyManager::removeRegions(0);
        PointerInputEventManager::setEnabled(false);
        UiFixture::TearDown();
    }

    // Touches in picture coordinates.
    void press(int32_t x, int32_t y) { canvas->pointerPressed(x + dx(), y + dy()); }
    // Adding the viewport offset here lets every expectation be written in picture coordinates,
    // whatever offset the canvas has.
    void drag(int32_t x, int32_t y) { canvas->pointerDragged(x + dx(), y + dy()); }
    void release(int32_t x, int32_t y) { canvas->pointerReleased(x + dx(), y + dy()); }
    // The offsets are read on each call, so a touch always follows the canvas's current viewport.
    int32_t dx() { return canvas->getViewportOffsetX(); }
    int32_t dy() { return canvas->getViewportOffsetY(); }

    // {pressed, released, start x, y, previous x, y, current x, y}
    Ints state()
    {
        // Index 0 is the first touch, the only one these tests drive.
        return {(*Pointer::pressed)[0],  (*Pointer::released)[0], pointer->getStartX(0),
                pointer->getStartY(0),   pointer->getPreviousX(0), pointer->getPreviousY(0),
                pointer->getX(0),        pointer->getY(0)};
    }

    // The Pointer under test, rebuilt by SetUp for each test.
    VMStatic<Pointer> pointer;
};

TEST_F(PointerTest, ATouchIsHeldThenReleasedForExactlyOneFrame)
{
    // Before any event, every field of the touch state is 0.
    EXPECT_EQ(state(), (Ints{0, 0, 0, 0, 0, 0, 0, 0}));
    press(10, 20);
    // update() takes the queued press just as processEvents() does; the press point is start,
    // previous and current at once.
    pointer->update();
    EXPECT_EQ(state(), (Ints{1, 0, 10, 20, 10, 20, 10, 20}));
    drag(15, 25);
    drag(30, 40);
    // Both drags land in one frame: current is the last drag (30, 40) and previous the one before
    // it (15, 25), not the start.
    pointer->processEvents();
    EXPECT_EQ(state(), (Ints{1, 0, 10, 20, 15, 25, 30, 40}));
    // The drag is measured from the start, not from previous: 30 - 10 = 20 and 40 - 20 = 20.
    EXPECT_EQ(pointer->getDragX(0), 20);
    EXPECT_EQ(pointer->getDragY(0), 20);
    release(31, 41);
    pointer->processEvents();
    // The release frame keeps the start and shows the release point (31, 41) as current, with the
    // last drag as previous.
    EXPECT_EQ(state(), (Ints{0, 1, 10, 20, 30, 40, 31, 41}));
    pointer->processEvents();
    EXPECT_EQ(state(), (Ints{0, 0, 0, 0, 0, 0, 0, 0})) << "the next frame is idle";
}

// Each frame sees at most one press or release: a quick tap is seen held,
// then released, as a short touch is; the events after it wait in the queue.
TEST_F(PointerTest, APressAndAReleaseInOneFrameAreSeenAFrameEach)
{
    struct Event {
        char kind;  // P press, D drag, R release
        int32_t x, y;
    };
    struct Case {
        const char* name;
        std::vector<Event> before;  // each taken by a frame of its own
        std::vector<Event> oneFrame;
        std::vector<Ints> frames;   // state() after each following frame
    };
    // The touch state with no touch held and none just released.
    const Ints idle{0, 0, 0, 0, 0, 0, 0, 0};
    // Drags queued after a press are taken with it. In "a tap with a drag" the first frame shows
    // current (55, 65) with previous still the press point, and the release waits for the next
    // frame.
    const Case cases[] = {
        {"a tap", {}, {{'P', 50, 60}, {'R', 52, 61}},
         {{1, 0, 50, 60, 50, 60, 50, 60}, {0, 1, 50, 60, 50, 60, 52, 61}, idle}},
        {"a tap with a drag", {}, {{'P', 50, 60}, {'D', 55, 65}, {'R', 56, 66}},
         {{1, 0, 50, 60, 50, 60, 55, 65}, {0, 1, 50, 60, 55, 65, 56, 66}, idle}},
        {"two taps", {}, {{'P', 1, 1}, {'R', 2, 2}, {'P', 3, 3}, {'R', 4, 4}},
         {{1, 0, 1, 1, 1, 1, 1, 1},
          {0, 1, 1, 1, 1, 1, 2, 2},
          {1, 0, 3, 3, 3, 3, 3, 3},
          {0, 1, 3, 3, 3, 3, 4, 4},
          idle}},
        {"a held touch lifted and put down again", {{'P', 10, 20}}, {{'R', 11, 21}, {'P', 30, 40}},
         {{0, 1, 10, 20, 10, 20, 11, 21}, {1, 0, 30, 40, 30, 40, 30, 40}}},
    };
    // The touch state is shared across cases, so each case must end idle before the next starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any kind other than 'P' or 'D' is sent as a release.
        auto send = [&](const Event& e) {
            e.kind == 'P' ? press(e.x, e.y) : e.kind == 'D' ? drag(e.x, e.y) : release(e.x, e.y);
        };
        // Each setup event gets a frame of its own, so the case begins with a touch already held.
        for (const Event& e : c.before) {
            send(e);
            pointer->processEvents();
        }
        // All these events are queued before any frame runs, which is what the case is about.
        for (const Event& e : c.oneFrame)
            send(e);
        for (size_t f = 0; f < c.frames.size(); f++) {
            pointer->processEvents();
            EXPECT_EQ(state(), c.frames[f]) << "frame " << f;
        }
        // After the listed frames the queue is empty: no event is lost or left waiting.
        EXPECT_EQ(pointer->getPendingEventCount(), 0);
        // Ends any touch the case left held, then lets its release frame and an idle frame pass.
        release(0, 0);
        pointer->processEvents();
        pointer->processEvents();
    }
}

// One press and nineteen drags (k from 2 to 20) make the twenty queued events, and one frame takes
// them all.
TEST_F(PointerTest, AFullRingIsTakenInOneFrame)
{
    press(1, 1);
    for (int32_t k = 2; k <= 20; k++)
        drag(k, k);
    ASSERT_EQ(pointer->getPendingEventCount(), 20);
    pointer->processEvents();
    EXPECT_EQ(pointer->getPendingEventCount(), 0);
    EXPECT_EQ(pointer->getX(0), 20);
    // Previous is the second-to-last drag, 19, as with the two drags of the first test.
    EXPECT_EQ(pointer->getPreviousX(0), 19);
}

TEST_F(PointerTest, ItemBoxesLeaveOutTheirRightAndBottomEdgesRectanglesKeepThem)
{
    EXPECT_EQ(pointer->getItemAt(0), -1) << "no item boxes yet";
    // Three boxes of four ints each, copied in from rows: {x, y, width, height}.
    VMPtr<VMArray<int32_t, 2>> boxes = VMArray<int32_t, 2>::newArray({3, 4});
    Ints rows[] = {{0, 0, 10, 10}, {5, 5, 10, 10}, {45, 0, 10, 10}};
    for (int32_t i = 0; i < 3; i++) {
        for (int32_t k = 0; k < 4; k++)
            (*boxes->get(i))[k] = rows[i][k];
    }
    // The item boxes are only tested inside the area rect(0, 0, 50, 50); box 2 runs from 45 to 54,
    // so (52, 3) falls inside it but outside the area.
    pointer->setItemBoxes(boxes, rect(0, 0, 50, 50));
    struct Case {
        int32_t x, y, item;
        bool insideFirst;
    } cases[] = {
        {0, 0, 0, true},    {9, 9, 0, true},     {7, 7, 0, true}, // overlap: lowest wins
        {10, 3, -1, true},  {10, 10, 1, true},   {14, 14, 1, false},
        {15, 15, -1, false}, {47, 3, 2, false},  {52, 3, -1, false}, // outside the area
    };
    // Worked edges: box 0 covers 0..9, so (10, 3) hits nothing and (10, 10) falls to box 1
    // (5..14), while isInside on rect(0, 0, 10, 10) still counts x or y = 10.
    for (const Case& c : cases) {
        press(c.x, c.y);
        pointer->processEvents();
        EXPECT_EQ(pointer->getItemAt(0), c.item) << c.x << "," << c.y;
        EXPECT_EQ(pointer->getHeldItem(0), c.item);
        EXPECT_EQ(pointer->getReleasedItem(0), -1) << "not while held";
        EXPECT_EQ(pointer->isInside(rect(0, 0, 10, 10), 0), c.insideFirst) << c.x << "," << c.y;
        release(c.x, c.y);
        // Releasing moves the item from held to released for exactly one frame.
        pointer->processEvents();
        EXPECT_EQ(pointer->getHeldItem(0), -1);
        EXPECT_EQ(pointer->getReleasedItem(0), c.item);
        pointer->processEvents();
        EXPECT_EQ(pointer->getReleasedItem(0), -1) << "one frame only";
    }
}

TEST_F(PointerTest, DirectionButtonsPressTheirGameKeysAndGoByRectangleAndKey)
{
    struct Button {
        // Pointers to the Pointer's add and remove members, so all four buttons run through one
        // loop.
        void (Pointer::*add)(VMPtr<VMArray<int32_t, 1>>);
        void (Pointer::*remove)(VMPtr<VMArray<int32_t, 1>>);
        int8_t key;
    } buttons[] = {
        {&Pointer::addUpRegion, &Pointer::removeUpRegions, 1},
        {&Pointer::addDownRegion, &Pointer::removeDownRegions, 6},
        {&Pointer::addLeftRegion, &Pointer::removeLeftRegions, 2},
        {&Pointer::addRightRegion, &Pointer::removeRightRegions, 5},
    };
    // Buttons sit 30 apart (x = 0, 30, 60, 90), so their 20-wide regions never overlap.
    int32_t x = 0;
    for (const Button& b : buttons) {
        SCOPED_TRACE(int(b.key));
        ((*pointer).*b.add)(rect(x, 100, 20, 20));
        ((*pointer).*b.add)(rect(x, 100, 20, 20));
        ((*pointer).*b.add)(rect(x, 100, 0, 20));
        // Two, not three: the same rectangle added twice is counted twice, while the zero-width
        // one is not added.
        EXPECT_EQ(PointerInputKeyManager::getRegionCount(b.key), 2);
        // The regions live in the key manager; the Pointer's own table stays empty.
        EXPECT_EQ(pointer->directionRegions->get(0), nullptr) << "no region is kept";
        press(x + 5, 105);
        // Held keys follow a touch only once the canvas latches them.
        canvas->latchKeys();
        EXPECT_TRUE(canvas->isHeld(b.key));
        release(x + 5, 105);
        canvas->latchKeys();
        EXPECT_FALSE(canvas->isHeld(b.key));
        x += 30;
    }
    // Four buttons with two regions each.
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 8);

    // Removing goes by key and by the whole rectangle.
    pointer->removeLeftRegions(rect(0, 100, 20, 20));
    // The left button's regions lie at x = 60, so removing the up rectangle as left takes nothing
    // away.
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(1), 2) << "the up button's rectangle";
    // A rectangle one pixel taller does not match, and neither does an empty one.
    pointer->removeUpRegions(rect(0, 100, 20, 21));
    pointer->removeUpRegions(rect(0, 100, 0, 0));
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(1), 2);
    // The exact rectangle takes both copies added for the up button.
    pointer->removeUpRegions(rect(0, 100, 20, 20));
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(1), 0);
    // Eight less the up button's two; the other buttons keep theirs.
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 6);

    // A touch is held so that clearRegions can be seen to drop it too.
    press(3, 3);
    pointer->processEvents();
    pointer->clearRegions();
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 0);
    EXPECT_EQ(pointer->directionRegions, nullptr);
    EXPECT_FALSE((*Pointer::pressed)[0]) << "the touch state starts afresh";
}

TEST_F(PointerTest, FinishedDragsGatherInTheOffsetsWithinTheirBounds)
{
    // With these bounds offsetY can go no lower than -50.
    pointer->setOffsetBounds(0, 100, 0, -50);
    // A 30-pixel drag upward, from y = 100 to 70.
    press(10, 100);
    drag(10, 70);
    release(10, 70);
    pointer->processEvents();  // the press and the drag
    pointer->processEvents();  // the release
    EXPECT_EQ(Pointer::offsetY, 0) << "folded when the release has been seen";
    pointer->processEvents();
    // One frame after the release, the drag's -30 is added to offsetY.
    EXPECT_EQ(Pointer::offsetY, -30);
    press(10, 100);
    // A further -40 would bring the total to -70; the bound holds it at -50.
    release(10, 60);
    for (int32_t frame = 0; frame < 3; frame++)
        pointer->processEvents();
    EXPECT_EQ(Pointer::offsetY, -50);
    pointer->resetY();
    EXPECT_EQ(Pointer::offsetY, 0);
}

} // namespace
