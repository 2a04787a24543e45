// Item panels: the three item kinds and their cache uses, adding, replacing
// and releasing, frame changes, sequences and animations, painting with
// background, clips, origin and rectangles, boxes and hit tests.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "java/lang/ArrayIndexOutOfBoundsException.h"
#include "java/lang/IllegalArgumentException.h"
#include "support/LangTestSupport.h"
#include "ui/Screen.h"
#include "vm/VMHeap.h"

using ui::ResManager;
using ui::Screen;
using uitest::ANIMS;
using uitest::ANIMS_FOREVER;
using uitest::ANIMS_NEXT;
using uitest::ANIMS_ONCE;
using uitest::GOBS;
using uitest::Ints;
using uitest::intArray;
using uitest::ints;

namespace {

class ScreenTest : public uitest::UiFixture {
protected:
    // A panel with n item places; initItems alone leaves it with none.
    VMPtr<Screen> panel(int32_t n)
    {
        VMPtr<Screen> s = Screen::newInstance()->initItems();
        s->allocItems(n);
        return s;
    }
    // A Graphics that records each draw call as a line of text, for comparing what a panel paints.
    static VMPtr<uitest::RecordingGraphics> recorder()
    {
        return uitest::RecordingGraphics::newInstance();
    }
};

TEST_F(ScreenTest, ANewPanelHasNoItemsAndTheDefaultBackground)
{
    VMPtr<Screen> s = Screen::newInstance()->initItems();
    // With no places, queries on any index answer -1 rather than throwing.
    EXPECT_EQ(s->getItemCapacity(), 0);
    EXPECT_EQ(s->getItemKind(0), -1);
    EXPECT_EQ(s->getItemGobSlot(0), -1);
    EXPECT_EQ(s->bgColor1, 0xE3CA83);
    EXPECT_EQ(s->bgColor2, 0xE3CA83);
    EXPECT_FALSE(s->bgEnabled);
    EXPECT_EQ(s->getOriginX() | s->getOriginY(), 0);
    // update, paint and release must also run on a panel without places.
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->isStopped(), 0);
    s->update();
    s->paint(recorder());
    s->release();
}

TEST_F(ScreenTest, EachKindOfItemReportsItsCodeFramePositionAndSlots)
{
    VMPtr<Screen> s = panel(4);
    s->setAnimItem(0, GOBS, ANIMS, ANIMS_FOREVER, 30, 40);
    s->setItem(1, GOBS, ANIMS, 1, 50, 60);
    s->setGobItem(2, GOBS);
    struct Row {
        int32_t i, kind, frame, x, y, gobSlot, animSlot;
    } rows[] = {
        {0, Screen::ANIM_ITEM, ANIMS_FOREVER, 30, 40, 0, 0},
        {1, Screen::FRAME_ITEM, 1, 50, 60, 0, 0},
        {2, Screen::GOB_ITEM, 0, 0, 0, 0, -1},
        {3, -1, -1, 0, 0, -1, -1},
        {4, -1, -1, 0, 0, -1, -1},
        {-1, -1, -1, 0, 0, -1, -1},
    };
    // Rows 3 to -1 cover an empty place within range and indices past either end: all three answer
    // as an empty place.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_EQ(s->getItemKind(r.i), r.kind);
        EXPECT_EQ(s->getItemFrame(r.i), r.frame);
        EXPECT_EQ(s->getItemX(r.i), r.x);
        EXPECT_EQ(s->getItemY(r.i), r.y);
        EXPECT_EQ(s->getItemGobSlot(r.i), r.gobSlot);
        EXPECT_EQ(s->getItemAnimSetSlot(r.i), r.animSlot);
    }
    // One use of the shared Gob set per item, of the AnimSet per item with one.
    EXPECT_EQ(gobUses(0), 3);
    // Three uses of the Gob set (items 0 to 2), but only items 0 and 1 carry an AnimSet.
    EXPECT_EQ(animUses(0), 2);
    // An animation item keeps its position in its player.
    EXPECT_EQ(ints(VMPtr<VMArray<int32_t, 1>>(s->itemPos->get(0))), (Ints{0, 0}));
    // The animation item's position goes to its player, the frame item's is stored, and the empty
    // place 3 ignores the call.
    s->setItemPosition(0, 5, 6);
    s->setItemPosition(1, 7, 8);
    s->setItemPosition(3, 9, 9);
    EXPECT_EQ(s->players->get(0)->getPosX(), 5);
    EXPECT_EQ(s->getItemY(0), 6);
    EXPECT_EQ(s->getItemX(1), 7);
    EXPECT_EQ(s->getItemKind(3), -1);
    // Sizes in the engine's order: height, then width.
    EXPECT_EQ(s->getItemSize1(2), 2);
    EXPECT_EQ(s->getItemSize2(2), 4);
    EXPECT_EQ(s->getItemSize1(3), 0);
    // A frame item has no player, so it has no player value and an animation length of 0.
    EXPECT_EQ(s->getItemPlayerValue(1), -1);
    EXPECT_EQ(s->getItemAnimLength(0), 30);
    EXPECT_EQ(s->getItemAnimLength(1), 0);
}

TEST_F(ScreenTest, AddingFillsPlacesInOrderAndRewindingReplacesAfterReleasing)
{
    VMPtr<Screen> s = panel(5);
    for (int32_t k = 0; k < 5; k++)
        s->addItem(GOBS, ANIMS, 0, 10 * k, 0);
    // nextItem counts the places filled by add, here all five.
    EXPECT_EQ(s->getNextItem(), 5);
    for (int32_t k = 0; k < 5; k++)
        EXPECT_EQ(s->getItemX(k), 10 * k);
    EXPECT_EQ(gobUses(0), 5);

    // A sixth add is outside the places: nothing is loaded or counted.
    EXPECT_TRUE(vmThrows<java::lang::ArrayIndexOutOfBoundsException>(
        [&] { s->addItem(GOBS, ANIMS, 0, 0, 0); }, "Array index out of range: 5"));
    // nextItem stays at 5 after the refused add.
    EXPECT_EQ(s->getNextItem(), 5);
    EXPECT_EQ(gobUses(0), 5);

    // Values outside the places are ignored and nextItem keeps its value.
    for (int32_t bad : {-1, 6}) {
        s->setNextItem(bad);
        EXPECT_EQ(s->getNextItem(), 5) << bad;
    }
    // Rewinding makes the next add replace place 0: the old item's uses are released and the new
    // one's taken, so both counts stay at 5.
    s->setNextItem(0);
    s->addItem(GOBS, ANIMS, 2, 7, 8);
    EXPECT_EQ(s->getNextItem(), 1);
    EXPECT_EQ(s->getItemFrame(0), 2);
    EXPECT_EQ(s->getItemX(0), 7);
    EXPECT_EQ(gobUses(0), 5) << "the replaced item's use is handed back";
    EXPECT_EQ(animUses(0), 5);
}

TEST_F(ScreenTest, RemovingAndReleasingHandBackEachUseOnceAndClearingNone)
{
    VMPtr<Screen> s = panel(3);
    s->addGobItem(GOBS);
    s->addItem(GOBS, ANIMS, 0, 0, 0);
    ASSERT_EQ(gobUses(0), 2);
    // Place 2 was never filled.
    s->removeItem(2);
    EXPECT_EQ(gobUses(0), 2) << "an empty place releases nothing";
    s->removeItem(0);
    EXPECT_EQ(gobUses(0), 1);
    EXPECT_EQ(s->getItemKind(0), -1);
    EXPECT_EQ(s->getItemGobSlot(0), -1);
    // Removing the same place twice hands back its use only once.
    s->removeItem(0);
    EXPECT_EQ(gobUses(0), 1);

    // Release hands back every remaining use; at 0 uses the cache empties the slot.
    s->release();
    EXPECT_EQ(gobUses(0), 0);
    EXPECT_EQ(animUses(0), 0);
    EXPECT_EQ(ResManager::gobSets->get(0), nullptr);
    EXPECT_EQ(s->getItemKind(1), -1);
    s->release();
    EXPECT_EQ(gobUses(0), 0) << "a second release hands back nothing";

    VMPtr<Screen> other = panel(2);
    other->addItem(GOBS, ANIMS, 0, 0, 0);
    int32_t slot = other->getItemGobSlot(0);
    // clearItems empties the places without touching the cache, so the item's use stays counted.
    other->clearItems();
    EXPECT_EQ(other->getItemKind(0), -1);
    EXPECT_EQ(other->getItemGobSlot(0), -1);
    EXPECT_EQ(gobUses(slot), 1) << "clearing keeps the cache's count";
}

TEST_F(ScreenTest, AnItemWithoutAnAnimSetIsRefusedWithItsUsesHandedBack)
{
    VMPtr<Screen> s = panel(2);
    // The refusal names the AnimSet id, -1, and the Gob set use taken for the item is released
    // again (uses end at 0).
    EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
        [&] { s->setItem(0, GOBS, -1, 0, 0, 0); }, "-1"));
    EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
        [&] { s->setAnimItem(1, GOBS, -1, 0, 0, 0); }, "-1"));
    EXPECT_EQ(s->getItemKind(0), -1);
    EXPECT_EQ(s->getItemKind(1), -1);
    EXPECT_EQ(gobUses(0), 0);
}

TEST_F(ScreenTest, ChangingTheFrameMakesANewPictureOnlyWhenItDiffers)
{
    VMPtr<Screen> s = panel(4);
    s->setItem(0, GOBS, ANIMS, 0, 0, 0);
    s->setGobItem(1, GOBS);
    s->setAnimItem(2, GOBS, ANIMS, ANIMS_ONCE, 0, 0);

    // Frame items hold a painted Frame object, so setting the same frame must keep it.
    VMPtr<tq::Paintable> before = s->paintables->get(0);
    s->setItemFrame(0, 0);
    EXPECT_EQ(s->paintables->get(0).get(), before.get());
    s->setItemFrame(0, 1);
    EXPECT_NE(s->paintables->get(0).get(), before.get());
    EXPECT_EQ(vm_cast<tq::Frame>(s->paintables->get(0))->getIndex(), 1);
    EXPECT_EQ(s->getItemFrame(0), 1);

    // A Gob item paints the cached Gob itself, here Gob 2 of the shared set.
    s->setItemFrame(1, 2);
    EXPECT_EQ(s->paintables->get(1).get(), ResManager::gobSets->get(0)->get(2).get());
    EXPECT_EQ(s->getItemFrame(1), 2);

    // For an animation item, the frame is the player's animation.
    s->setItemFrame(2, ANIMS_FOREVER);
    EXPECT_EQ(s->players->get(2)->getAnimation(), ANIMS_FOREVER);
    EXPECT_EQ(s->getItemFrame(2), ANIMS_FOREVER);

    // Out of range and empty places change nothing.
    s->setItemFrame(3, 1);
    // Place 3 is empty and place 9 is past the end; neither call throws.
    s->setItemFrame(9, 1);
    EXPECT_EQ(s->getItemFrame(3), -1);
}

TEST_F(ScreenTest, AFrameSequenceSwitchesCountsDownAndStopsOnItsLastStep)
{
    VMPtr<Screen> s = panel(1);
    s->addItem(GOBS, ANIMS, 0, 0, 0);
    VMPtr<VMArray<int32_t, 1>> durations = intArray({100, 50});
    // Frame 3 for 100, then frame 4 for 50, counted down by frameTime.
    s->setItemSequence(0, intArray({3, 4}), durations);
    // A step ends when its count drops below 0, not when it reaches 0.
    ui::MyObject::frameTime = 50;
    // At 50 a frame, frame 3 is seen for four updates, then the last step keeps frame 4 for good.
    Ints frames;
    for (int32_t n = 0; n < 9; n++) {
        s->update();
        frames.push_back(s->getItemFrame(0));
    }
    EXPECT_EQ(frames, (Ints{3, 3, 3, 3, 4, 4, 4, 4, 4}));
    // The counts ran down on a copy, so the array passed in still reads {100, 50}.
    EXPECT_EQ(ints(durations), (Ints{100, 50})) << "the caller's durations are copied";

    // Set again, the sequence runs afresh from its first step.
    s->setItemSequence(0, intArray({3, 4}), durations);
    // The first step shows again on the next update.
    s->update();
    EXPECT_EQ(s->getItemFrame(0), 3);
    // Without a sequence, updates leave a frame item on the frame it has.
    s->clearItemSequences();
    s->update();
    s->update();
    EXPECT_EQ(s->getItemFrame(0), 3) << "no sequence, no change for a frame item";

    // A stopped panel does not move on.
    s->setItemSequence1(0, 1, 10);
    // Frame 1 for 10, set while the panel is stopped.
    s->setStopped(1);
    s->update();
    EXPECT_EQ(s->getItemFrame(0), 3);
    s->setStopped(0);
    // Once started again, tick moves the pending sequence on, here to frame 1.
    s->tick(0, 0);
    EXPECT_EQ(s->getItemFrame(0), 1);
}

TEST_F(ScreenTest, AnAnimationThatEndsGivesWayToTheNextOneBelowNextItemOnly)
{
    // Only addAnimItem moves nextItem (to 1); item 1 is set directly and lies beyond it.
    VMPtr<Screen> s = panel(2);
    s->addAnimItem(GOBS, ANIMS, ANIMS_ONCE, 0, 0);
    s->setAnimItem(1, GOBS, ANIMS, ANIMS_ONCE, 0, 0);
    // 150 a frame ends the ANIMS_ONCE animation within two updates.
    ui::MyObject::frameTime = 150;
    s->update();
    EXPECT_EQ(s->getItemFrame(0), ANIMS_ONCE);
    s->update();
    // The ended animation gives way to ANIMS_NEXT.
    EXPECT_EQ(s->getItemFrame(0), ANIMS_NEXT);
    EXPECT_EQ(s->players->get(0)->getAnimation(), ANIMS_NEXT);
    EXPECT_EQ(s->players->get(1)->getElapsedTime(), 0) << "beyond nextItem: not animated";

    // In a sequence, the end of the animation moves to the next step.
    s->setItemSequence(0, intArray({ANIMS_NEXT, ANIMS_FOREVER}), intArray({1000, 1000}));
    // The step's 1000 have not run out; the animation's end is what moves the sequence to its
    // second step.
    ui::MyObject::frameTime = 60;
    s->update();
    EXPECT_EQ(s->seqIndex->elements()[0], 1);
    s->update();
    EXPECT_EQ(s->getItemFrame(0), ANIMS_FOREVER);

    // A smaller list made after adding leaves nextItem past its end.
    VMPtr<Screen> shrunk = panel(3);
    // nextItem reaches 3 and then the list shrinks to one place, so update must not walk past
    // place 0.
    for (int32_t i = 0; i < 3; i++)
        shrunk->addAnimItem(GOBS, ANIMS, ANIMS_ONCE, 0, 0);
    shrunk->allocItems(1);
    shrunk->setAnimItem(0, GOBS, ANIMS, ANIMS_ONCE, 0, 0);
    ui::MyObject::frameTime = 150;
    shrunk->update();
    // The single place animates as in the first panel after one update.
    EXPECT_EQ(shrunk->getItemFrame(0), ANIMS_ONCE);
}

TEST_F(ScreenTest, TheBackgroundIsOneFillOneGradientAtThePanelsCornerOrNothing)
{
    struct Case {
        bool enabled;
        int32_t c1, c2;
        uitest::Calls expected;
    } cases[] = {
        {false, 0x112233, 0x445566, {}},
        {true, 0x112233, 0x112233, {"fill 0 0 240 320 112233"}},
        {true, 0x112233, 0x445566, {"gradient 0 0 240 320 112233 445566"}},
    };
    // A fresh panel per case, so each case's colours start from the defaults.
    for (const Case& c : cases) {
        VMPtr<Screen> s = panel(1);
        s->setBackgroundEnabled(c.enabled);
        s->setBackgroundColors(c.c1, c.c2);
        VMPtr<uitest::RecordingGraphics> g = recorder();
        // The panel is drawn inside a centred picture.
        g->translate(120, 40);
        // The fill and the gradient are recorded at 0 0, the translated corner, 240 by 320, so the
        // panel paints relative to the translation it is given.
        s->paint(g);
        // only() keeps the recorded lines of one kind.
        uitest::Calls drawn = g->only("fill");
        for (const std::string& line : g->only("gradient"))
            drawn.push_back(line);
        // Disabled draws nothing, equal colours give one fill, and different colours give one
        // gradient.
        EXPECT_EQ(drawn, c.expected) << c.enabled << " " << c.c1 << " " << c.c2;
    }
}

// Origin (10, 20) is subtracted from every position: item 0 at (50, 50) is drawn at (40, 30), and
// rectangle 1 at (60, 70) is filled at (50, 50).
TEST_F(ScreenTest, ItemsClipsAndRectanglesAreDrawnMovedByTheOrigin)
{
    VMPtr<Screen> s = panel(4);
    s->setItem(0, GOBS, ANIMS, 0, 50, 50);
    s->setItem(1, GOBS, ANIMS, 0, 100, 10);
    s->setItemClip(1, intArray({90, 0, 20, 30}));
    s->setItem(2, GOBS, ANIMS, 0, 5, 5);
    s->setItemClip(2, intArray({0, 0, 0, 30}));
    s->allocRects(2);
    s->setRect(1, intArray({60, 70, 8, 9}), 0xABCDEF);
    s->setOrigin(10, 20);
    VMPtr<uitest::RecordingGraphics> g = recorder();
    // The graphics' own clip, which is put back after each clipped item.
    g->clip = {1, 2, 3, 4};
    s->paint(g);
    // Item 1's clip is moved by the origin like its item; item 2's zero-width clip sets none and
    // keeps the restored one; rectangle place 0 is empty and draws nothing.
    EXPECT_EQ(g->calls, (uitest::Calls{
                            "picture 40 30 4 4",
                            "clip 80 -20 20 30",
                            "picture 90 -10 4 4",
                            "clip 1 2 3 4",
                            "picture -5 -15 4 4",
                            "clip 0 0 240 320",
                            "fill 50 50 8 9 ABCDEF",
                        }));

    // A row too short to paint is refused and the place keeps its rectangle.
    s->setRect(0, intArray({1, 2, 3, 4}), 0);
    // Each refusal names the row's length, and the earlier {1, 2, 3, 4} survives all three.
    for (int32_t length : {0, 1, 3}) {
        EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
            [&] { s->setRect(0, VMArray<int32_t, 1>::newArray(length), 0); },
            std::to_string(length).c_str()));
        EXPECT_EQ(ints(s->rects->get(0)), (Ints{1, 2, 3, 4}));
    }
    s->clearRect(0);

    // Items beyond nextItem are drawn too; cleared rectangles are not.
    s->clearRect(1);
    // Items were placed with setItem, which leaves nextItem at 0, yet all three items are painted.
    s->resetOrigin();
    g = recorder();
    s->paint(g);
    EXPECT_EQ(g->only("picture").size(), 3u);
    EXPECT_TRUE(g->only("fill").empty());
}

TEST_F(ScreenTest, BoxesOfEachKindArePlacedAtTheItem)
{
    VMPtr<Screen> s = panel(4);
    s->setGobItem(0, GOBS);
    s->setItemPosition(0, 100, 200);
    s->setItem(1, GOBS, ANIMS, 1, 30, 40);
    s->setAnimItem(2, GOBS, ANIMS, ANIMS_ONCE, 7, 8);
    struct Case {
        const char* what;
        Ints got, expected;
    } cases[] = {
        {"Gob: drawing offset and box offset, any kind", ints(s->getItemBox(0, 3)),
         {99, 199, 2, 2, 0}},
        {"Gob: no box of a kind", ints(s->getItemBox1(0)), {0, 0, 0, 0, 0}},
        {"Gob rectangles: box offset only", ints(s->getItemRects(0)), {101, 200, 2, 2, -1}},
        {"frame: first box of kind 1", ints(s->getItemBox(1, 1)), {50, 40, 5, 5, 1}},
        {"frame: kind 2", ints(s->getItemBox2(1)), {40, 40, 2, 2, 2}},
        {"frame: no box of kind 4", ints(s->getItemBox4(1)), {30, 40, 0, 0, 0}},
        {"frame rectangles", ints(s->getItemRects(1)), {40, 40, 2, 2, 2, 50, 40, 5, 5, 1}},
        {"player: at its position", ints(s->getItemBox(2, 3)), {8, 9, 2, 2, 3}},
        {"player: relative in the family", ints(s->getItemBox3(2)), {1, 1, 2, 2, 3}},
        {"player rectangles", ints(s->getItemRects(2)), {7, 8, 4, 4, 1, 8, 9, 2, 2, 3}},
        {"missing item", ints(s->getItemBox(3, 1)), {0, 0, 0, 0, 0}},
        {"beyond the places", ints(s->getItemRects(7)), {}},
    };
    // Boxes are rows of five ints, {x, y, width, height, value}. getItemRects joins one row per
    // box, a missing item answers one row of zeros and an index past the places answers no rows.
    // The frame item at (30, 40) has its kind 2 box 10 to the right and its kind 1 box 20 to the
    // right.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // The counts match the rows getItemRects answers: one for the Gob, two each for the frame and
    // the player, none for the empty place.
    EXPECT_EQ(s->getItemBoxCount(0), 1);
    EXPECT_EQ(s->getItemBoxCount(1), 2);
    EXPECT_EQ(s->getItemBoxCount(2), 2);
    EXPECT_EQ(s->getItemBoxCount(3), 0);
}

TEST_F(ScreenTest, BoxIntoACallersArrayMatchesTheNewBoxAndAllocatesNothing)
{
    VMPtr<Screen> s = panel(4);
    s->setGobItem(0, GOBS);
    s->setItemPosition(0, 100, 200);
    s->setItem(1, GOBS, ANIMS, 1, 30, 40);
    s->setAnimItem(2, GOBS, ANIMS, ANIMS_ONCE, 7, 8);
    // One array reused for every query, first filled with a sentinel: a box
    // of a kind the item lacks and a missing item must leave nothing behind.
    VMPtr<VMArray<int32_t, 1>> out = intArray({-7, -7, -7, -7, -7});
    // The queries cover every item kind, kinds an item lacks, the empty place 3 and kind 0.
    const std::pair<int32_t, int32_t> queries[] = {{0, 3}, {1, 1}, {1, 4}, {2, 3},
                                                   {2, 1}, {3, 1}, {1, 2}, {0, 0}};
    for (auto [i, k] : queries) {
        s->getItemBoxInto(i, k, out);
        EXPECT_EQ(ints(out), ints(s->getItemBox(i, k))) << i << " kind " << k;
    }

    // 100 rounds of the eight queries must take no memory from the VM heap. The same call with an
    // array of four is refused at index 4, since a box writes five ints.
    uint32_t free = _VM_getFreeMemory();
    for (int32_t n = 0; n < 100; n++)
        for (auto [i, k] : queries)
            s->getItemBoxInto(i, k, out);
    EXPECT_EQ(_VM_getFreeMemory(), free);

    // An array too short for a box is refused.
    EXPECT_TRUE(vmThrows<java::lang::ArrayIndexOutOfBoundsException>(
        [&] { s->getItemBoxInto(1, 1, VMArray<int32_t, 1>::newArray(4)); },
        "Array index out of range: 4"));
}

TEST_F(ScreenTest, HitTestsAnswerTheValueOfTheFirstBoxHit)
{
    // Item 0's boxes are {40, 40, 2, 2, 2} then {50, 40, 5, 5, 1}; item 1's are {7, 8, 4, 4, 1}
    // then {8, 9, 2, 2, 3}.
    VMPtr<Screen> s = panel(3);
    s->setItem(0, GOBS, ANIMS, 1, 30, 40);
    s->setAnimItem(1, GOBS, ANIMS, ANIMS_ONCE, 7, 8);
    s->setGobItem(2, GOBS);
    struct Case {
        int32_t i;
        Ints rect;
        int32_t value;
    } cases[] = {
        {0, {52, 42, 1, 1}, 1}, {0, {41, 41, 1, 1}, 2}, {0, {35, 40, 4, 4}, -1},
        {0, {38, 38, 20, 5}, 2}, {1, {8, 9, 1, 1}, 1},  {1, {0, 0, 7, 8}, -1},
        {2, {-5, -5, 20, 20}, -1}, {9, {0, 0, 100, 100}, -1},
    };
    // (38, 38, 20, 5) overlaps both of item 0's boxes and answers 2, its first. (35, 40, 4, 4)
    // ends at x = 38 and misses. (0, 0, 7, 8) only reaches the edge at x = 7 of item 1's box,
    // which does not count as a hit.
    for (const Case& c : cases)
        EXPECT_EQ(s->hitItemRect(c.i, intArray(c.rect)), c.value) << c.i << " " << c.rect[0];

    // Containment in the item's box of a kind: a point, or a whole rectangle.
    EXPECT_TRUE(s->itemContains(0, 1, intArray({50, 40, 0, 0})));
    // Against the kind 1 box {50, 40, 5, 5}, x = 55 is outside, yet a rectangle from 51 of width 4
    // ends at 55 and is still contained, while width 5 goes past it.
    EXPECT_FALSE(s->itemContains(0, 1, intArray({55, 40, 0, 9})));
    EXPECT_TRUE(s->itemContains(0, 1, intArray({51, 41, 4, 4})));
    EXPECT_FALSE(s->itemContains(0, 1, intArray({51, 41, 5, 4})));
    VMPtr<tq::graphics::CollisionBox> box = tq::graphics::CollisionBox::newInstance()->init();
    // The 1 by 1 box at (41, 41) lies inside item 0's kind 2 box {40, 40, 2, 2}.
    box->setBounds(41, 41, 1, 1);
    EXPECT_TRUE(s->itemContainsBox(0, 2, box));
    EXPECT_FALSE(s->itemContainsBox(0, 1, box));
}

TEST_F(ScreenTest, CollisionRectanglesAreMovedThroughTheWholeBuffer)
{
    VMPtr<Screen> s = panel(3);
    s->setItem(0, GOBS, ANIMS, 1, 30, 40);
    s->setAnimItem(1, GOBS, ANIMS, ANIMS_ONCE, 7, 8);
    s->setGobItem(2, GOBS);
    s->setItemPosition(2, 50, 50);

    // Room for three rows but only two boxes: the answer is the box count, and the unused third
    // row is still moved by the item's (30, 40).
    VMPtr<VMArray<int32_t, 1>> out = VMArray<int32_t, 1>::newArray(15);
    EXPECT_EQ(s->getItemCollisionRects(0, out), 2);
    EXPECT_EQ(ints(out), (Ints{40, 40, 2, 2, 2, 50, 40, 5, 5, 1, 30, 40, 0, 0, 0}));
    out = VMArray<int32_t, 1>::newArray(10);
    EXPECT_EQ(s->getItemCollisionRects(1, out), 2);
    EXPECT_EQ(ints(out), (Ints{7, 8, 4, 4, 1, 8, 9, 2, 2, 3}));
    out = VMArray<int32_t, 1>::newArray(5);
    EXPECT_EQ(s->getItemCollisionRects(2, out), 1);
    EXPECT_EQ(ints(out), (Ints{-1, -1, 2, 2, -1})) << "Gob items are not moved";
    EXPECT_EQ(s->getItemCollisionRects(5, out), 0);

    // The boxes must exist beforehand; the call fills them in place.
    VMPtr<Screen::BoxArray> boxes = Screen::BoxArray::newArray(2);
    for (int32_t b = 0; b < 2; b++)
        boxes->set(b, tq::graphics::CollisionBox::newInstance()->init());
    // The same moved positions as the rectangle rows: kind 2 at x = 40, kind 1 at (50, 40).
    EXPECT_EQ(s->getItemCollisionBoxes(0, boxes), 2);
    EXPECT_EQ(boxes->get(0)->x, 40);
    EXPECT_EQ(boxes->get(1)->x, 50);
    EXPECT_EQ(boxes->get(1)->y, 40);
}

} // namespace
