/*
 * Checks the animation set loaded from the MOVES resource: counts, duration totals, placement and
 * collision records under frame transforms, bounds, cached Frames, whole-animation Frames,
 * painting, copies over other Gobs, and refusal of Gob arrays that lack a placed Gob. A second
 * fixture wraps hand-written streams as entry 0 of an in-memory pack and loads them. It checks
 * that every truncation, every count larger than the bytes behind it, and every value beyond its
 * field is refused with an IOException. After each refusal it also checks that the loader's stream
 * is cleared.
 */
#include <climits>

#include <gtest/gtest.h>

#include "engine/support/EngineBytes.h"
#include "engine/support/MovesSetTest.h"
#include "engine/support/TightHeap.h"
#include "java/io/IOException.h"
#include "support/LangTestSupport.h"
#include "tq/Frame.h"
#include "tq/GobSet.h"
#include "tq/graphics/CollisionBox.h"
#include "tq/graphics/Rect.h"

using tq::AnimSet;
using tq::Frame;
using tq::Resources;
using tq::graphics::CollisionBox;
using javax::microedition::lcdui::Graphics;

namespace {

using AnimSetTest = MovesSetTest;
using Ints = std::vector<int32_t>;

// The bounds of nothing come back as MAX, MAX, 0, 0.
constexpr int32_t MAX = INT_MAX;

TEST_F(AnimSetTest, RoundTripsCountsDurationsAndPlacements)
{
    VMPtr<AnimSet> set = moves();
    EXPECT_EQ(set->getResourceId(), animtest::MOVES);
    EXPECT_EQ(set->getAnimationCount(), 7);
    EXPECT_EQ(set->getFrameCount(), 3);
    const int steps[] = {3, 2, 6, 3, 2, 1, 2};
    // getAnimationDuration answers a total per animation; a total of 0, as for animation 4, is
    // allowed.
    const int durations[] = {900, 200, 60, 20, 0, 5, 200};
    for (int a = 0; a < 7; a++) {
        EXPECT_EQ(set->getStepCount(a), steps[a]) << a;
        EXPECT_EQ(set->getAnimationDuration(a), durations[a]) << a;
    }
    EXPECT_EQ(set->getPlacementCount(FAR), 5);
    EXPECT_EQ(set->getPlacementCount(PAIR), 2);
    EXPECT_EQ(set->getPlacementCount(EMPTY), 0);
    EXPECT_EQ(set->getCollisionBoxCount(FAR), 1);
    EXPECT_EQ(set->getCollisionBoxCount(PAIR), 2);

    // Escaped offsets and a mirror value of 255; a placement's mirror bits
    // also mirror its offset.
    VMPtr<IntArray> out = IntArray::newArray(20);
    // Each placement fills four ints, Gob, x, y and transform, so five placements fill all 20.
    EXPECT_EQ(set->getPlacements(FAR, 0, out), 5);
    EXPECT_EQ(ints(out, 20), (Ints{0, 300, -200, 3, 1, -300, 0, 3, 0, 0, 0, 3, 1, 0, 200, 3,
                                   1, 1, -2, 1}));
    EXPECT_EQ(set->getPlacements(PAIR, 0, out), 2);
    EXPECT_EQ(ints(out, 8), (Ints{0, 0, 0, 0, 1, -5, -3, 2}));
    // A mirrored frame flips a mirrored placement back.
    EXPECT_EQ(set->getPlacements(PAIR, 2, out), 2);
    // Frame transform 2 negates x and toggles the transform's 2 bit: the placement at -5 with
    // transform 2 comes back at 5 with transform 0.
    EXPECT_EQ(ints(out, 8), (Ints{0, 0, 0, 2, 1, 5, -3, 0}));
    // Too short an array takes whole records only and still hears the count.
    VMPtr<IntArray> seven = IntArray::newArray(7);
    EXPECT_EQ(set->getPlacements(PAIR, 0, seven), 2);
    // Positions 4 to 6 stay zero because the second record, 1, -5, -3, 2, would not fit whole.
    EXPECT_EQ(ints(seven, 7), (Ints{0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AnimSetTest, BoundsOfFramesAndAnimationsUnderTransforms)
{
    VMPtr<AnimSet> set = moves();
    struct Case {
        int frame, transform;
        Ints bounds;
    };
    // Bounds are x, y, width and height. Transform 2 mirrors PAIR's span -7..2 to -2..7. Transform
    // 5 sends (x, y, w, h) to (-(y + h), x, h, w), so -7, -3, 9, 5 becomes -2, -7, 5, 9.
    const Case cases[] = {
        {FAR, 0, {-302, -202, 604, 402}},
        {PAIR, 0, {-7, -3, 9, 5}},
        {PAIR, 2, {-2, -3, 9, 5}},
        {PAIR, 5, {-2, -7, 5, 9}},
        {EMPTY, 0, {MAX, MAX, 0, 0}},
        {EMPTY, 6, {MAX, MAX, 0, 0}},
    };
    VMPtr<IntArray> out = IntArray::newArray(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " t" << c.transform);
        set->getFrameBounds(c.frame, c.transform, out);
        EXPECT_EQ(ints(out, 4), c.bounds);
        // The Frame gives the same from its untransformed rectangle.
        if (c.frame != EMPTY) {
            set->getFrame(c.frame)->getBounds(c.transform, out);
            EXPECT_EQ(ints(out, 4), c.bounds);
        }
    }
    // Frames are cached; an empty one keeps its bounds cut to 16 bits.
    VMPtr<Frame> pair = set->getFrame(PAIR);
    // getFrame returns the same object on each call for a frame.
    EXPECT_EQ(set->getFrame(PAIR).get(), pair.get());
    EXPECT_EQ(pair->getType(), 1);
    EXPECT_EQ(pair->getIndex(), PAIR);
    VMPtr<Frame> empty = set->getFrame(EMPTY);
    // MAX cut to 16 bits is 0xFFFF, which reads back as -1.
    EXPECT_EQ(empty->x, -1);
    EXPECT_EQ(empty->width, 0);

    // WALK shows PAIR at x offsets 0, 4 and 10.
    set->getAnimationBounds(WALK, 0, out);
    // PAIR spans -7..2 at offset 0 and 3..12 at offset 10, so the union runs from -7 with width
    // 19.
    EXPECT_EQ(ints(out, 4), (Ints{-7, -3, 19, 5}));
    set->getAnimationBounds(WALK, 2, out);
    // Mirrored, the same union runs from -12 to 7.
    EXPECT_EQ(ints(out, 4), (Ints{-12, -3, 19, 5}));
    // EMPTY steps add nothing to the union.
    set->getAnimationBounds(IDLE, 0, out);
    // IDLE shows PAIR one pixel to the right, so x is -7 + 1 while the size is unchanged.
    EXPECT_EQ(ints(out, 4), (Ints{-7 + 1, -3, 9, 5}));
    set->getAnimationBounds(STILL, 0, out);
    EXPECT_EQ(ints(out, 4), (Ints{-7, -3, 9, 5}));
}

TEST_F(AnimSetTest, WholeAnimationFrames)
{
    VMPtr<AnimSet> set = moves();
    // Animation 0's Frame stores index 0 and so answers with frame 0's data.
    VMPtr<Frame> walk = set->getAnimationFrame(WALK);
    EXPECT_EQ(set->getAnimationFrame(WALK).get(), walk.get());
    EXPECT_EQ(walk->getIndex(), 0);
    // Width 19 is WALK's union from above, while the placement and box counts are those of FAR.
    EXPECT_EQ(walk->getWidth(0), 19);
    EXPECT_EQ(walk->getPlacementCount(), 5);
    EXPECT_EQ(walk->getCollisionBoxCount(), 1);
    // Another's index is negative: an empty frame for every forwarded query.
    VMPtr<Frame> events = set->getAnimationFrame(EVENTS);
    // The stored index is negated, and getIndex gives it back positive.
    EXPECT_EQ(events->index, -EVENTS);
    EXPECT_EQ(events->getIndex(), EVENTS);
    EXPECT_EQ(events->getCollisionBoxCount(), 0);
    EXPECT_EQ(events->getPlacementCount(), 0);
    VMPtr<IntArray> out = IntArray::newArray(8);
    EXPECT_EQ(events->getPlacements(0, out), 0);
    EXPECT_EQ(events->getCollisionRects(0, out, -1), 0);
    VMPtr<Image> target = picture(4, 4);
    events->paint(target->getGraphics(), 2, 2, 0);
    // Painting draws nothing, so the pixel stays white.
    EXPECT_EQ(at(target, 2, 2), WHITE);
    // Its rectangle is still the animation's union.
    EXPECT_EQ(events->getWidth(0), 604);
    VMPtr<tq::graphics::Rect> rect = tq::graphics::Rect::newInstance()->init();
    // Its right edge is at 302: touching there is no intersection.
    rect->setBounds(302, 0, 5, 5);
    EXPECT_FALSE(events->intersects(rect, 0, 0));
    // Moving the frame one pixel right makes its last column overlap the rectangle.
    EXPECT_TRUE(events->intersects(rect, 1, 0));
}

TEST_F(AnimSetTest, CollisionBoxesAndRecords)
{
    VMPtr<AnimSet> set = moves();
    // A fresh array with room for four boxes, reused by every case.
    VMPtr<CollisionBox::BoxArray> boxes = CollisionBox::ensureCapacity(nullptr, 4);
    struct Case {
        int transform, id;
        std::vector<Ints> boxes; // x, y, w, h, id, type
    };
    // Id -1 keeps every box and an id matching none gives zero. Transform 2 sends box x 4, width 3
    // to -(4 + 3) = -7. Transform 5 sends (4, -4, 3, 3) to (1, 4, 3, 3).
    const Case cases[] = {
        {0, -1, {{-2, -2, 4, 4, 1, 3}, {4, -4, 3, 3, 2, 4}}},
        {0, 2, {{4, -4, 3, 3, 2, 4}}},
        {0, 7, {}},
        {2, -1, {{-2, -2, 4, 4, 1, 3}, {-7, -4, 3, 3, 2, 4}}},
        {5, 2, {{1, 4, 3, 3, 2, 4}}},
    };
    VMPtr<IntArray> rects = IntArray::newArray(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t" << c.transform << " id " << c.id);
        ASSERT_EQ(set->getCollisionBoxes(PAIR, c.transform, boxes, c.id), int32_t(c.boxes.size()));
        ASSERT_EQ(set->getCollisionRects(PAIR, c.transform, rects, c.id), int32_t(c.boxes.size()));
        for (size_t i = 0; i < c.boxes.size(); i++) {
            VMPtr<CollisionBox> b = boxes->get(int32_t(i));
            EXPECT_EQ((Ints{b->x, b->y, b->width, b->height, b->id, b->type}), c.boxes[i]);
            // Rects hold five ints per box, x, y, width, height and id; the type is left out.
            EXPECT_EQ(ints(rects, 10)[i * 5 + 4], c.boxes[i][4]);
            EXPECT_EQ(Ints(rects->elements() + i * 5, rects->elements() + i * 5 + 4),
                      Ints(c.boxes[i].begin(), c.boxes[i].begin() + 4));
        }
    }
    // Escaped box values at their fields' limits.
    ASSERT_EQ(set->getCollisionRects(FAR, 0, rects, -1), 1);
    EXPECT_EQ(ints(rects, 5), (Ints{-1000, 1000, 1023, 1023, 31}));
    // Output arrays too short for every box stop at the last whole one.
    VMPtr<CollisionBox::BoxArray> one = CollisionBox::BoxArray::newArray(1);
    one->set(0, CollisionBox::newInstance()->init());
    EXPECT_EQ(set->getCollisionBoxes(PAIR, 0, one), 1);
    // Nine ints hold one whole five-int record, so the second box is dropped.
    EXPECT_EQ(set->getCollisionRects(PAIR, 0, IntArray::newArray(9)), 1);
}

TEST_F(AnimSetTest, IndexesOutsideTheTablesAreEmpty)
{
    VMPtr<AnimSet> set = moves();
    VMPtr<IntArray> out = IntArray::newArray(20);
    VMPtr<CollisionBox::BoxArray> boxes = CollisionBox::ensureCapacity(nullptr, 4);
    VMPtr<Image> target = picture(8, 8);
    VMPtr<Graphics> g = target->getGraphics();
    // Frame 3 is one past the frame count; the other values test negative, escaped and far-out
    // indexes.
    for (int32_t frame : {-1, -2, 3, 1023, 70000, INT_MIN}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(set->getPlacementCount(frame), 0);
        EXPECT_EQ(set->getCollisionBoxCount(frame), 0);
        EXPECT_EQ(set->getPlacements(frame, 0, out), 0);
        EXPECT_EQ(set->getCollisionBoxes(frame, 0, boxes, -1), 0);
        EXPECT_EQ(set->getCollisionRects(frame, 0, out, -1), 0);
        set->getFrameBounds(frame, 0, out);
        EXPECT_EQ(ints(out, 4), (Ints{MAX, MAX, 0, 0}));
        set->paintFrame(g, frame, 4, 4, 0);
        VMPtr<Frame> made = set->getFrame(frame);
        EXPECT_EQ(made->getPlacementCount(), 0);
        EXPECT_EQ(made->width, 0);
    }
    EXPECT_EQ(at(target, 4, 4), WHITE);
    // Animation 7 is one past the animation count.
    for (int32_t animation : {-1, 7, 65535, INT_MIN}) {
        SCOPED_TRACE(animation);
        EXPECT_EQ(set->getStepCount(animation), 0);
        EXPECT_EQ(set->getAnimationDuration(animation), 0);
        set->getAnimationBounds(animation, 0, out);
        EXPECT_EQ(ints(out, 4), (Ints{MAX, MAX, 0, 0}));
        EXPECT_EQ(set->getAnimationFrame(animation)->getPlacementCount(), 0);
    }
}

TEST_F(AnimSetTest, PaintsThePlacedGobs)
{
    VMPtr<AnimSet> set = moves();
    struct Case {
        int transform;
        int greenX;
    };
    // Transform 2 mirrors about x 10, mapping column c to 19 - c. Green at columns 3..4 moves to
    // 16..15, while the red block 8..11 maps onto itself.
    for (Case c : {Case{0, 3}, Case{2, 15}}) {
        SCOPED_TRACE(c.transform);
        VMPtr<Image> target = picture(20, 20);
        set->paintFrame(target->getGraphics(), PAIR, 10, 10, c.transform);
        EXPECT_EQ(at(target, 8, 8), RED);
        EXPECT_EQ(at(target, 11, 11), RED);
        EXPECT_EQ(at(target, 12, 12), WHITE);
        EXPECT_EQ(at(target, c.greenX, 7), GREEN);
        EXPECT_EQ(at(target, c.greenX + 1, 9), GREEN);
        EXPECT_EQ(at(target, c.greenX + 2, 7), WHITE);
        EXPECT_EQ(at(target, c.greenX, 10), WHITE);
    }
    // The Gobs' own offsets are as they were.
    EXPECT_EQ(set->getGobs()->get(1)->xOffset, 0);
    EXPECT_EQ(set->getGobs()->get(0)->yOffset, -2);
}

TEST_F(AnimSetTest, CopiesWithOtherGobsShareTheTables)
{
    VMPtr<AnimSet> set = moves();
    VMPtr<VMArray<tq::Gob, 1>> wide = VMArray<tq::Gob, 1>::newArray(2);
    wide->set(0, solid(10, 4, RED, -5, -2));
    wide->set(1, solid(2, 3, GREEN, 0, 0));
    // The copy shares the step and duration tables but builds its own Frames from the new Gobs.
    VMPtr<AnimSet> copy = set->withGobs(wide);
    EXPECT_EQ(copy->getResourceId(), set->getResourceId());
    EXPECT_EQ(copy->steps.get(), set->steps.get());
    EXPECT_EQ(copy->getGobs().get(), wide.get());
    // The duration totals are shared, the Frames are not.
    EXPECT_EQ(copy->getAnimationDuration(WALK), 900);
    EXPECT_EQ((*VMPtr<IntArray>(set->animationDurations))[WALK], 900);
    EXPECT_NE(copy->getFrame(PAIR).get(), set->getFrame(PAIR).get());
    // Frames built from the wider Gobs measure 12 across, while the original's still measure 9.
    EXPECT_EQ(copy->getFrame(PAIR)->getWidth(0), 12);
    EXPECT_EQ(set->getFrame(PAIR)->getWidth(0), 9);
}

// MOVES places Gobs 0 and 1: an array without Gob 1 is refused by both
// ways of handing Gobs in, before a painting could reach past it.
TEST_F(AnimSetTest, GobArraysWithoutAPlacedGobAreRefused)
{
    VMPtr<AnimSet> set = moves();
    VMPtr<VMArray<tq::Gob, 1>> gobs = set->getGobs();
    VMPtr<VMArray<tq::Gob, 1>> one = VMArray<tq::Gob, 1>::newArray(1);
    one->set(0, gobs->get(0));
    const char* message = "Damaged animation set: it places Gob 1 of a set of 1";
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { set->setGobs(one); }, message));
    // The failed setGobs keeps the Gobs the set already had.
    EXPECT_EQ(set->getGobs().get(), gobs.get());
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { set->withGobs(one); }, message));
    EXPECT_TRUE(vmThrows<java::io::IOException>(
        [&] { set->withGobs(gobs)->setGobs(VMArray<tq::Gob, 1>::newArray(0)); },
        "Damaged animation set: it places Gob 1 of a set of 0"));
    // No Gobs at all is still taken.
    set->setGobs(nullptr);
    EXPECT_FALSE(set->getGobs());
}

TEST_F(AnimSetTest, GobSetHolderKeepsWhatItIsGiven)
{
    VMPtr<tq::GobSet> holder = tq::GobSet::newInstance()->init();
    // A fresh holder has all three ints at zero and no Gobs or set.
    EXPECT_EQ(holder->getIntA() | holder->getIntB() | holder->getIntC(), 0);
    EXPECT_FALSE(holder->getGobs());
    EXPECT_FALSE(holder->getAnimSet());
    VMPtr<AnimSet> set = moves();
    holder->setAnimSet(set);
    holder->setGobs(set->getGobs());
    holder->setIntA(1);
    holder->setIntB(-2);
    holder->setIntC(3);
    EXPECT_EQ(holder->getAnimSet().get(), set.get());
    EXPECT_EQ(holder->getGobs().get(), set->getGobs().get());
    // 1 * 100 + -2 * 10 + 3 = 83 checks all three ints in one value.
    EXPECT_EQ(holder->getIntA() * 100 + holder->getIntB() * 10 + holder->getIntC(), 83);
}

// ---- Damaged streams ----

class AnimSetStreamTest : public MovesSetTest {
protected:
    // One animation of one step (duration index 0, frame 0), one frame
    // without placements or boxes, one duration of 5.
    static Bytes smallest()
    {
        // The bytes are laid out as follows. Offsets 0 to 2 hold the header with one animation, 3
        // the step count, 4 the loops, and 5 to 8 the step's info, frame, x and y. Offsets 9 and
        // 10 hold the frame count, 11 the placements and 12 the boxes. Offsets 13 and 14 hold the
        // duration count and 15 the duration. No transform byte is written because there are no
        // placements.
        return {0, 0, 1, /* steps */ 1, /* loops */ 1, /* info */ 0, /* frame */ 0, /* x */ 0,
                /* y */ 0, 0, 1, /* placements */ 0, /* boxes */ 0, 0, 1, /* duration */ 5};
    }
    // Offsets of the single-byte fields in smallest(), used by replaced().
    static constexpr size_t STEP_COUNT = 3, STEP_INFO = 5, STEP_FRAME = 6, PLACEMENTS = 11,
                            BOXES = 12, DURATION = 15;

    // The bytes as entry 0 of an in-memory pack, loaded.
    static VMPtr<AnimSet> load(const Bytes& bytes)
    {
        // A one-entry pack whose entry type is -1, opened in memory and loaded as entry 0.
        VMPtr<VMArray<int8_t, 2>> entries = VMArray<int8_t, 2>::newArray(1);
        entries->set(0, vmBytes(bytes));
        VMPtr<VMByteArray> types = VMByteArray::newArray(1);
        (*types)[0] = -1;
        Resources::openPack(vmDataStream(bytesOf(Resources::buildPack(entries, types))));
        return AnimSet::load(0);
    }
    static bool refused(const Bytes& bytes)
    {
        try {
            load(bytes);
        } catch (java::io::IOException* caught) {
            VMPtr<java::io::IOException> e(caught);
            // A refused load must leave no stream behind in AnimSet::loadingStream.
            EXPECT_FALSE(AnimSet::loadingStream);
            return true;
        }
        return false;
    }
    static Bytes replaced(Bytes bytes, size_t at, const Bytes& with)
    {
        // Replaces the one byte at the position with any number of bytes, so escapes can grow the
        // stream.
        bytes.erase(bytes.begin() + long(at));
        bytes.insert(bytes.begin() + long(at), with.begin(), with.end());
        return bytes;
    }
};

TEST_F(AnimSetStreamTest, EveryCutIsRefused)
{
    ASSERT_FALSE(refused(smallest()));
    Bytes good = bytesOf(Resources::getResourceBytes(animtest::MOVES));
    ASSERT_FALSE(refused(good));
    // Every proper prefix of both the smallest stream and the MOVES stream must be refused.
    for (const Bytes& whole : {smallest(), good}) {
        for (size_t cut = 0; cut < whole.size(); cut++)
            EXPECT_TRUE(refused(Bytes(whole.begin(), whole.begin() + long(cut)))) << cut;
    }
}

// Counts that need more bytes than follow them: refused before their tables
// are made, so under a heap with little room they fail as damage, not as a
// full heap.
TEST_F(AnimSetStreamTest, CountsBeyondTheBytesAreRefusedBeforeTheirTables)
{
    const Bytes steps1023 = {255, 0x03, 0xFF};
    // 64 × 1023 = 65472 steps, followed by 64 zero loop bytes and nothing else.
    Bytes manySteps = {0, 0, 64};  // 64 animations of 1023 steps, then loops
    for (int a = 0; a < 64; a++)
        manySteps.insert(manySteps.end(), steps1023.begin(), steps1023.end());
    manySteps.insert(manySteps.end(), 64, 0);
    // A zero animation count, then 0x0102 = 258 frames, 258 zero placement counts and 258 box
    // counts of 254, which makes 65532 boxes.
    Bytes manyBoxes = {0, 0, 0, 1, 2};  // no animations, 258 frames of 254 boxes
    for (int f = 0; f < 258; f++)
        manyBoxes.push_back(0);
    manyBoxes.insert(manyBoxes.end(), 258, 254);
    // 0x0100 = 256 frames, each with 254 placements, which makes 65024.
    Bytes manyPlacements = {0, 0, 0, 1, 0};  // 256 frames of 255 placements
    manyPlacements.insert(manyPlacements.end(), 256, 254);
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"65535 animations", {0, 0xFF, 0xFF}},
        {"65472 steps", manySteps},
        {"65535 frames", replaced(replaced(smallest(), 9, {0xFF}), 10, {0xFF})},
        {"65024 placements", manyPlacements},
        {"65532 boxes", manyBoxes},
        {"65535 durations", replaced(replaced(smallest(), DURATION - 2, {0xFF}), DURATION - 1, {0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VMPtr<VMArray<int8_t, 2>> entries = VMArray<int8_t, 2>::newArray(1);
        entries->set(0, vmBytes(c.bytes));
        VMPtr<VMByteArray> types = VMByteArray::newArray(1);
        Resources::openPack(vmDataStream(bytesOf(Resources::buildPack(entries, types))));
        // With only 64 KiB free, building any of these tables first would run out of heap instead
        // of reporting damage.
        TightHeap heap(64 << 10);
        EXPECT_TRUE(vmThrows<java::io::IOException>([] { AnimSet::load(0); }, "Damaged animation set"));
    }
}

TEST_F(AnimSetStreamTest, ValuesBeyondTheirFieldsAreRefused)
{
    // 1024 is one past the largest 10-bit value.
    const Bytes escape1024 = {255, 0x04, 0x00};
    // One box after the frame's box count of 1: x, y, width, height, id.
    Bytes boxed = replaced(smallest(), BOXES, {1, 0, 0, 3, 4, 33});
    ASSERT_FALSE(refused(boxed));
    VMPtr<AnimSet> set = load(boxed);
    VMPtr<IntArray> rects = IntArray::newArray(5);
    ASSERT_EQ(set->getCollisionRects(0, 0, rects, -1), 1);
    EXPECT_EQ(ints(rects, 5), (Ints{0, 0, 3, 4, 1}));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"1024 steps in an animation", replaced(smallest(), STEP_COUNT, escape1024)},
        {"a step value beyond 10 bits", replaced(smallest(), STEP_INFO, escape1024)},
        {"a frame index beyond 10 bits", replaced(smallest(), STEP_FRAME, escape1024)},
        {"a duration index beyond the table", replaced(smallest(), STEP_INFO, {1})},
        {"256 placements in a frame", replaced(smallest(), PLACEMENTS, {255, 0x01, 0x00})},
        {"256 boxes in a frame", replaced(smallest(), BOXES, {255, 0x01, 0x00})},
        {"a box width beyond 10 bits", replaced(boxed, BOXES + 3, escape1024)},
        {"a box height beyond 10 bits", replaced(boxed, BOXES + 4, escape1024)},
        {"a box id beyond 6 bits", replaced(boxed, BOXES + 5, {64})},
        {"an escape without its value", replaced(smallest(), DURATION, {255})},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(refused(c.bytes)) << c.what;
}

} // namespace
