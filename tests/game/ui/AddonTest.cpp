// Text panels: box frames from the cache and their release, labels, the
// item list moved by keys and picked by touch, arrow and row rectangles,
// painting of the box.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "java/lang/IllegalArgumentException.h"
#include "java/lang/String.h"
#include "support/LangTestSupport.h"
#include "tq/Resources.h"
#include "tq/util/text/RichFont.h"
#include "tq/input/PointerInputEventManager.h"
#include "tq/input/PointerInputKeyManager.h"
#include "ui/Addon.h"

using tq::input::PointerInputKeyManager;
using ui::Addon;
using ui::ResManager;
using namespace uitest;

namespace {

// Each test starts with pointer input on, no key regions under 0, and the hub's Main, system font
// and texts in place, so panels can measure and draw text. TearDown clears key and pointer state
// before the UI fixture's own.
class AddonTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        canvas->startPointerInput();
        PointerInputKeyManager::removeRegions(0);
        // The hub's font and texts; its fonts come from the UI pack.
        main::Main::instance = main::Main::newInstance();
        main::Main::font = tq::util::text::RichFont::newInstance()->initSystemFont();
        // A new font has no glyphs: none is current, so the next choice sets them.
        main::Main::currentFontId = -1;
        // The translation is loaded while the pack is open and kept in Main::texts after the pack
        // is closed.
        main::Main::texts = tq::Resources::loadTranslation(TEXTS);
        tq::Resources::closePack();
    }
    void TearDown() override
    {
        PointerInputKeyManager::resetAll();
        PointerInputKeyManager::removeRegions(0);
        tq::input::PointerInputEventManager::setEnabled(false);
        UiFixture::TearDown();
    }

    VMPtr<Addon> panel() { return Addon::newInstance()->init(); }

    // Gives the panel the arrow frame of the box set, as an owner does.
    static void giveArrows(const VMPtr<Addon>& a)
    {
        // Loads the box set into the cache, whose last slots then name it; frame 1 of its
        // animation set serves as the arrows.
        ResManager::load(BOX_GOBS, BOX_ANIMS);
        a->arrowGobSetSlot = ResManager::getLastGobSlot();
        a->arrowAnimSetSlot = ResManager::getLastAnimSetSlot();
        a->arrowFrame = ResManager::animSets->get(a->arrowAnimSetSlot)->getFrame(1);
    }

    // Panel coordinates are shifted by the viewport offset, so a touch at (x, y) lands at that
    // point of the game's screen. With andRelease false the pointer stays down.
    void touch(int32_t x, int32_t y, bool andRelease)
    {
        int32_t dx = canvas->getViewportOffsetX();
        int32_t dy = canvas->getViewportOffsetY();
        canvas->pointerPressed(x + dx, y + dy);
        if (andRelease)
            canvas->pointerReleased(x + dx, y + dy);
    }
};

TEST_F(AddonTest, ANewPanelCoversTheScreenWithNothingSelected)
{
    VMPtr<Addon> a = panel();
    EXPECT_EQ(a->areaWidth, 240);
    EXPECT_EQ(a->areaHeight, 320);
    EXPECT_EQ(a->releasedItem, -1);
    EXPECT_TRUE(a->isShown());
    EXPECT_FALSE(a->isBoxed());
    EXPECT_TRUE(a->isActive());
    EXPECT_FALSE(a->isAuxEnabled());
    EXPECT_NE(a->pointer, nullptr);
    EXPECT_EQ(a->getReleasedId(), -1);
    EXPECT_EQ(a->getHighlightedId(), -1);
    EXPECT_EQ(a->getLineHeight(), 0);
    // update, auxUpdate and release run on a panel with no frame, items or text.
    a->update();
    a->auxUpdate();
    a->release();
}

TEST_F(AddonTest, AFrameIsCentredInItsRectangleAndGivesTheTextArea)
{
    VMPtr<Addon> a = panel();
    a->setFrame(0, 20, 30, 100, 50);
    EXPECT_TRUE(a->isBoxed());
    // Frame 0 in the rectangle at (20, 30), 100 x 50: its box stands at 20 + 48 = 68 and 30 + 23 =
    // 53, and the 4 x 4 picture is painted about that point at (66, 51).
    EXPECT_EQ(a->getBoxX(), 20 + (100 - 4) / 2);
    EXPECT_EQ(a->getBoxY(), 30 + (50 - 4) / 2);
    EXPECT_EQ(a->getBoxWidth(), 100);
    EXPECT_EQ(a->getBoxHeight(), 50);
    EXPECT_EQ(ints(a->getTextRect()), (Ints{28, 23, 80, 20, 0}));
    // The text area's 20 rows split into halves of 10 each, the lower one starting at 23 + 10 =
    // 33.
    EXPECT_EQ(ints(a->getUpperHalfRect()), (Ints{28, 23, 80, 10, 0}));
    EXPECT_EQ(ints(a->getLowerHalfRect()), (Ints{28, 33, 80, 10, 0}));
    EXPECT_EQ((Ints{a->areaX, a->areaY, a->areaWidth, a->areaHeight}), (Ints{28, 23, 80, 20}));

    VMPtr<RecordingGraphics> g = RecordingGraphics::newInstance();
    a->paint(g);
    EXPECT_EQ(g->calls[0], "picture 66 51 4 4");
    EXPECT_EQ(g->calls[1], "clip 28 23 80 20");
    // After the text's clip, the last clip gives back the whole viewport.
    EXPECT_EQ(g->only("clip").back(),
              "clip 0 0 " + std::to_string(canvas->getViewportWidth()) + " " +
                  std::to_string(canvas->getViewportHeight()));

    // A dialog frame sits on the screen's centre and places two labels.
    VMPtr<Addon> d = panel();
    d->setLabelCapacity(2);
    d->setDialogFrame(0);
    // With no rectangle given, the box sits at the middle of 240 x 320, (120, 160).
    EXPECT_EQ((Ints{d->getBoxX(), d->getBoxY(), d->getBoxWidth(), d->getBoxHeight()}),
              (Ints{120, 160, 4, 4}));
    EXPECT_EQ(ints(d->getTextRect()), (Ints{90, 155, 60, 30, 0}));
    EXPECT_EQ(ints(d->labelPositions->get(0)), (Ints{80, 130}));
    EXPECT_EQ(ints(d->labelPositions->get(1)), (Ints{90, 155}));
    EXPECT_EQ(ints(d->labelWidths), (Ints{80, 60}));
    EXPECT_EQ(ints(d->labelHeights), (Ints{20, 30}));
}

TEST_F(AddonTest, PanelsShareTheBoxPicturesUntilTheLastReleases)
{
    VMPtr<Addon> a = panel();
    VMPtr<Addon> b = panel();
    a->setFrame(0, 0, 0, 100, 100);
    a->setFrame(0, 10, 10, 100, 100);
    b->setDialogFrame(0);
    ASSERT_EQ(a->frameAnimSetSlot, b->frameAnimSetSlot);
    int32_t slot = a->frameGobSetSlot;
    // a's second setFrame reuses its slot, so the two counted uses are a's and b's.
    EXPECT_EQ(gobUses(slot), 2) << "a second frame of one panel loads nothing";

    a->release();
    EXPECT_EQ(a->frame, nullptr);
    EXPECT_EQ(a->frameGobSetSlot, -1);
    // b still holds a use, so a's release keeps the set; b's frame then paints at 120 - 2, 160 -
    // 2.
    EXPECT_NE(ResManager::gobSets->get(slot), nullptr);
    VMPtr<RecordingGraphics> g = RecordingGraphics::newInstance();
    b->paint(g);
    EXPECT_EQ(g->calls[0], "picture 118 158 4 4");
    b->release();
    // With the last use gone, both the gob set and the animation set at that slot are emptied.
    EXPECT_EQ(ResManager::gobSets->get(slot), nullptr);
    EXPECT_EQ(ResManager::animSets->get(slot), nullptr);

    // Clearing drops the frames without telling the cache.
    VMPtr<Addon> c = panel();
    c->setFrame(0, 0, 0, 10, 10);
    giveArrows(c);
    int32_t frameSlot = c->frameGobSetSlot;
    c->clearItems();
    EXPECT_EQ(c->frame, nullptr);
    EXPECT_EQ(c->arrowFrame, nullptr);
    // The frame and the arrows both came from the box set, so both uses stay counted after
    // clearItems.
    EXPECT_EQ(gobUses(frameSlot), 2);
}

TEST_F(AddonTest, UnreadableBoxPicturesAreRefusedWithTheirUsesHandedBack)
{
    // The cache keeps an AnimSet it could not read as null.
    ResManager::load(BOX_GOBS, BOX_ANIMS);
    int32_t gobSlot = ResManager::getLastGobSlot();
    int32_t animSlot = ResManager::getLastAnimSetSlot();
    // Nulling the loaded AnimSet makes it look unreadable to the next setFrame.
    ResManager::animSets->set(animSlot, nullptr);

    VMPtr<Addon> a = panel();
    // The message names the set in hex and in decimal, so the constant is pinned here.
    static_assert(Addon::FRAME_ANIM_SET == 0x40F);
    const std::string id = "AnimSet 0x40f (1039) of pack RP1 in /RP1part2.rp cannot be read";
    EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
        [&] { a->setFrame(0, 0, 0, 100, 100); }, id.c_str()));
    EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
        [&] { a->setDialogFrame(0); }, id.c_str()));
    EXPECT_FALSE(a->isBoxed());
    EXPECT_EQ(a->frameGobSetSlot, -1);
    EXPECT_EQ(a->frameAnimSetSlot, -1);
    // Each failed call handed back the uses it took, leaving only the load above.
    EXPECT_EQ(gobUses(gobSlot), 1) << "only the test's own use";
    EXPECT_EQ(animUses(animSlot), 1);
    a->release();
    EXPECT_EQ(gobUses(gobSlot), 1);

    // Slots held without a frame are still handed back.
    a->arrowGobSetSlot = gobSlot;
    a->arrowAnimSetSlot = animSlot;
    // Release hands back arrow slots even with no arrow frame, and marks them -1.
    a->release();
    EXPECT_EQ(gobUses(gobSlot), 0);
    EXPECT_EQ(animUses(animSlot), 0);
    EXPECT_EQ(a->arrowGobSetSlot, -1);
}

TEST_F(AddonTest, APlainBoxIsFilledAndOutlined)
{
    VMPtr<Addon> a = panel();
    a->boxX = 5;
    a->boxY = 6;
    a->boxWidth = 70;
    a->boxHeight = 80;
    a->setBoxed(true);
    VMPtr<RecordingGraphics> g = RecordingGraphics::newInstance();
    a->paint(g);
    // The fill comes first, then the outline over the same rectangle.
    EXPECT_EQ(g->calls[0], "fill 5 6 70 80 82451A");
    EXPECT_EQ(g->calls[1], "outline 5 6 70 80 E3CA83");
}

TEST_F(AddonTest, ArrowAndRowRectanglesComeFromTheArrowFrame)
{
    VMPtr<Addon> a = panel();
    // Without giveArrows, every arrow rectangle is empty and there are no rows.
    for (auto r : {a->getUpArrowRect(), a->getDownArrowRect(), a->getLeftArrowRect(),
                   a->getRightArrowRect()})
        EXPECT_EQ(ints(r), (Ints{0, 0, 0, 0, 0})) << "no arrow frame";
    EXPECT_EQ(a->getItemRects()->length, 0);

    giveArrows(a);
    a->setListArea(10, 50, 200, 100);
    a->arrowOffsetX = 3;
    // Up and down arrows stand 153 - 41 = 112 apart, and left and right 113 - 3 = 110 apart, with
    // the left one at x = arrowOffsetX.
    EXPECT_EQ(ints(a->getUpArrowRect()), (Ints{15, 41, 50, 12, 0}));
    EXPECT_EQ(ints(a->getDownArrowRect()), (Ints{15, 153, 50, 12, 0}));
    EXPECT_EQ(ints(a->getLeftArrowRect()), (Ints{3, 55, 8, 9, 0}));
    EXPECT_EQ(ints(a->getRightArrowRect()), (Ints{113, 55, 8, 9, 0}));

    a->setItemCount(5);
    a->visibleItems = 3;
    a->itemGap = 4;
    a->setItemMetrics(99, 10);
    VMPtr<VMArray<int32_t, 2>> rows = a->getItemRects();
    ASSERT_EQ(rows->length, 3);
    // Only visibleItems rows of the five items get rectangles. Each row starts 14 below the last:
    // the spacing of 10 plus the gap of 4, as the touch test's spacing of 24 with no gap gives
    // rows 24 apart.
    for (int32_t i = 0; i < 3; i++)
        EXPECT_EQ(ints(rows->get(i)), (Ints{15, 57 + 14 * i, 50, 12, 7})) << i;
    a->setItemCount(2);
    EXPECT_EQ(a->getItemRects()->length, 2);

    // Releasing takes the arrow buttons' key regions away, no others.
    VMPtr<ui::Pointer> p(a->pointer);
    p->addUpRegion(a->getUpArrowRect());
    p->addDownRegion(a->getDownArrowRect());
    p->addLeftRegion(a->getLeftArrowRect());
    p->addRightRegion(a->getRightArrowRect());
    // A right region with the left arrow's rectangle as well, making five regions in all.
    p->addRightRegion(a->getLeftArrowRect());
    int32_t slot = a->arrowGobSetSlot;
    a->release();
    // Two regions stay, one counted under 0 and one under 5.
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(0), 1);
    EXPECT_EQ(PointerInputKeyManager::getRegionCount(5), 1);
    EXPECT_EQ(a->arrowFrame, nullptr);
    EXPECT_EQ(ResManager::gobSets->get(slot), nullptr);
}

TEST_F(AddonTest, LabelsFillTheirSlotsAndIgnoreTheRest)
{
    VMPtr<Addon> a = panel();
    a->setLabelCapacity(2);
    // A width or height left out counts as 0; the third label finds both slots full and is
    // dropped.
    a->addLabel(vmString("one"), 1, 2, 30, 40);
    a->addLabel(vmString("two"), 3, 4, 50);
    a->addLabel(vmString("three"), 5, 6);
    EXPECT_EQ(a->labelCount, 2);
    EXPECT_EQ(vmText(a->labelTexts->get(1)), "two");
    EXPECT_EQ(ints(a->labelWidths), (Ints{30, 50}));
    EXPECT_EQ(ints(a->labelHeights), (Ints{40, 0}));

    // setLabel without a width sets it to 0 but keeps the slot's height of 40.
    a->setLabel(0, vmString("uno"), 7, 8);
    EXPECT_EQ(ints(a->labelPositions->get(0)), (Ints{7, 8}));
    EXPECT_EQ(ints(a->labelWidths), (Ints{0, 50})) << "centring across is off";
    EXPECT_EQ(ints(a->labelHeights), (Ints{40, 0}));
    a->setLabel(1, vmString("dos"), 9, 10, 60);
    EXPECT_EQ(ints(a->labelWidths), (Ints{0, 60}));
    // Calls on slot 2 or -1 are past the capacity of 2 and change nothing.
    a->setLabel(2, vmString("tres"), 0, 0, 1, 1);
    a->setLabelText(-1, vmString("x"));
    a->setLabelFont(2, 1);
    a->setLabelFont(1, 1);
    EXPECT_EQ(ints(a->labelFonts), (Ints{0, 1}));
    // A count above the capacity is refused; a lower one lets the next addLabel reuse slot 1.
    a->setLabelCount(3);
    EXPECT_EQ(a->labelCount, 2);
    a->setLabelCount(1);
    a->addLabel(vmString("again"), 0, 0);
    EXPECT_EQ(vmText(a->labelTexts->get(1)), "again");
    a->setLabelText(0, vmString("first"));
    EXPECT_EQ(vmText(a->labelTexts->get(0)), "first");
}

TEST_F(AddonTest, TheListMovesOnlyWhileEnabledAndWithinItsItems)
{
    VMPtr<Addon> a = panel();
    a->setItemCount(5);
    a->visibleItems = 3;
    a->setListFlag1(true);
    a->moveDown();
    a->selectNext();
    EXPECT_EQ(a->getFirstVisibleItem(), 0) << "auxEnabled is clear";

    // With five items and three shown, the first visible item runs from 0 to 5 - 3 = 2, and moves
    // past either end stop there.
    a->setAuxEnabled(true);
    a->marqueeOffset = -30;
    Ints seen;
    for (int32_t n = 0; n < 4; n++) {
        a->moveDown();
        seen.push_back(a->getFirstVisibleItem());
    }
    for (int32_t n = 0; n < 4; n++) {
        a->moveUp();
        seen.push_back(a->getFirstVisibleItem());
    }
    EXPECT_EQ(seen, (Ints{1, 2, 2, 2, 1, 0, 0, 0}));
    // Moving the list resets the marquee offset to 0.
    EXPECT_EQ(a->marqueeOffset, 0);

    a->setListFlag1(false);
    a->setListFlag2(true);
    a->moveDown();
    EXPECT_EQ(a->getFirstVisibleItem(), 1) << "either flag moves the list";
}

TEST_F(AddonTest, TouchingARowHighlightsAndReleasingPicksItsItem)
{
    VMPtr<Addon> a = panel();
    giveArrows(a);
    a->setListArea(0, 0, 240, 320);
    a->setItemCount(5);
    // Item 2's id of 0 marks it as empty.
    int32_t ids[] = {11, 12, 0, 14, 15};
    for (int32_t i = 0; i < 5; i++)
        (*a->itemIds)[i] = ids[i];
    a->visibleItems = 3;
    a->itemGap = 0;
    a->itemSpacing = 24;
    // Rows at y 3, 27, 51, each 12 high.
    VMPtr<VMArray<int32_t, 2>> rows = a->getItemRects();
    VMPtr<ui::Pointer> p(a->pointer);
    p->setItemBoxes(rows, intArray({0, 0, 240, 320}));
    a->setAuxEnabled(true);
    a->setListFlag1(true);
    // Two moves down put item 2 first, so rows 0, 1 and 2 show items 2, 3 and 4.
    a->moveDown();
    a->moveDown();
    ASSERT_EQ(a->getFirstVisibleItem(), 2);

    struct Case {
        int32_t y, heldId, releasedIndex, releasedId;
    } cases[] = {
        {30, 12, 3, 14},  // row 1 shows item 3
        {5, 11, -1, -1},  // row 0 shows item 2, which is empty
        {45, -1, -1, -1}, // between rows
    };
    // y 30 falls in row 1 (27 to 38), and y 45 falls between row 1 and row 2 at 51. A release
    // picks the item of its row, counted from the first visible one.
    for (const Case& c : cases) {
        touch(10, c.y, false);
        p->update();
        a->auxUpdate();
        EXPECT_EQ(a->getHighlightedId(), c.heldId) << c.y;
        EXPECT_EQ(a->getReleasedIndex(), -1) << "not while held";
        canvas->pointerReleased(10 + canvas->getViewportOffsetX(),
                                c.y + canvas->getViewportOffsetY());
        p->update();
        a->auxUpdate();
        EXPECT_EQ(a->getReleasedIndex(), c.releasedIndex) << c.y;
        EXPECT_EQ(a->getReleasedId(), c.releasedId) << c.y;
        EXPECT_EQ(a->getHighlightedId(), -1);
        // A third update with nothing new clears the released item again.
        p->update();
        a->auxUpdate();
        EXPECT_EQ(a->getReleasedIndex(), -1) << "one frame only";
    }

    a->setHighlighted(4);
    EXPECT_EQ(a->getHighlightedId(), 15);
    // An index past the five items is ignored, keeping the highlight at 15.
    a->setHighlighted(5);
    EXPECT_EQ(a->getHighlightedId(), 15);
    // Turning auxEnabled off drops the highlight.
    a->setAuxEnabled(false);
    EXPECT_EQ(a->getHighlightedId(), -1);
}

// Panels with text in the hub's bitmap fonts.
class AddonTextTest : public AddonTest {
protected:
    // Lines "line 1" to "line n".
    static VMPtr<java::lang::String> lines(int32_t n)
    {
        // Lines are joined with a newline before every line but the first.
        std::string text;
        for (int32_t k = 1; k <= n; k++)
            text += (k > 1 ? "\n" : "") + ("line " + std::to_string(k));
        return vmString(text.c_str());
    }
    int32_t lineHeight()
    {
        // A throwaway panel with one short line reports the font's line height.
        VMPtr<Addon> probe = panel();
        probe->setText(vmString("x"), 0, 0, 100, 100);
        return probe->getLineHeight();
    }
};

TEST_F(AddonTextTest, ATextTallerThanItsAreaScrollsWithABarWithinItsLines)
{
    int32_t lh = lineHeight();
    ASSERT_GT(lh, 0);
    VMPtr<Addon> a = panel();
    a->setScrolling(true);
    // The area is four and a half lines high, so four lines show and the text can scroll down 10 -
    // 4 = 6 lines. That gives offsetMinY of minus six lines, and offsetMaxY is the area's top, 20.
    a->setText(lines(10), 10, 20, 100, 4 * lh + lh / 2);
    EXPECT_EQ(a->lineCount, 10);
    EXPECT_EQ(a->visibleLines, 4);
    EXPECT_EQ((Ints{a->getOriginX(), a->getOriginY()}), (Ints{10, 20}));
    EXPECT_EQ(ui::Pointer::offsetMaxY, 20);
    EXPECT_EQ(ui::Pointer::offsetMinY, -6 * lh);

    a->scrollTextDown();
    EXPECT_EQ(a->scrollLine, 0) << "auxEnabled is clear";
    a->setAuxEnabled(true);
    Ints seen;
    // Each move down scrolls one line, stopping at 6.
    for (int32_t n = 0; n < 8; n++) {
        a->moveDown();
        seen.push_back(a->scrollLine);
    }
    EXPECT_EQ(seen, (Ints{1, 2, 3, 4, 5, 6, 6, 6}));

    int32_t unit = (4 * lh + lh / 2) / 10;
    VMPtr<RecordingGraphics> g = RecordingGraphics::newInstance();
    a->paint(g);
    EXPECT_EQ(g->only("clip")[0], "clip 10 20 100 " + std::to_string(4 * lh + lh / 2));
    EXPECT_EQ(g->only("outline"), (Calls{"outline 105 20 5 " + std::to_string(10 * unit) +
                                         " 82451A"}));
    EXPECT_EQ(g->only("fill"), (Calls{"fill 105 " + std::to_string(20 + 6 * unit) + " 5 " +
                                      std::to_string(4 * unit) + " 82451A"}));

    for (int32_t n = 0; n < 7; n++)
        a->moveUp();
    EXPECT_EQ(a->scrollLine, 0);
}

TEST_F(AddonTextTest, ATextThatFitsNeitherScrollsNorShowsABar)
{
    int32_t lh = lineHeight();
    VMPtr<Addon> a = panel();
    a->setScrolling(true);
    a->setAuxEnabled(true);
    a->setText(lines(2), 10, 20, 100, 4 * lh);
    // Only the two lines the text has are visible, and there is no room to scroll.
    EXPECT_EQ(a->visibleLines, 2);
    EXPECT_EQ(ui::Pointer::offsetMinY, 0);
    a->scrollTextDown();
    a->moveDown();
    EXPECT_EQ(a->scrollLine, 0);
    VMPtr<RecordingGraphics> g = RecordingGraphics::newInstance();
    a->paint(g);
    EXPECT_TRUE(g->only("outline").empty());
    EXPECT_TRUE(g->only("fill").empty());
    EXPECT_FALSE(g->only("picture").empty()) << "the text is drawn";

    // Text set anew keeps the area and starts at the top.
    a->setText(lines(10));
    EXPECT_EQ(a->visibleLines, 4);
    EXPECT_EQ(a->scrollLine, 0);
}

TEST_F(AddonTextTest, LabelsAreCentredByHalfTheRoomLeft)
{
    VMPtr<Addon> a = panel();
    a->setLabelCapacity(4);
    // Four copies of one caption: by id with no box, with width 100, with height 40, and with
    // both, the last given as a String.
    a->addLabel(PLAY, 10, 50);
    a->addLabel(PLAY, 10, 50, 100);
    a->addLabel(PLAY, 10, 50, 0, 40);
    a->addLabel(vmString("Play"), 10, 50, 100, 40);
    EXPECT_EQ(vmText(a->labelTexts->get(0)), "Play");

    VMPtr<tq::util::text::RichFont> font(main::Main::font);
    // Each label alone, to compare where its pictures land.
    std::vector<Calls> drawn;
    for (int32_t i = 0; i < 4; i++) {
        VMPtr<Addon> one = panel();
        one->setLabelCapacity(1);
        one->addLabel(a->labelTexts->get(i), 10, 50, (*a->labelWidths)[i], (*a->labelHeights)[i]);
        VMPtr<RecordingGraphics> g = RecordingGraphics::newInstance();
        one->paint(g);
        drawn.push_back(g->only("picture"));
    }
    // Each label is centred by half the room its box leaves: dx across 100 and dy down 40, from
    // the font's string width and height.
    int32_t dx = (100 - font->stringWidth(vmString("Play"))) / 2;
    int32_t dy = (40 - font->getHeight()) / 2;
    ASSERT_GT(dx, 0);
    // Shifts each recorded picture call by (mx, my) and keeps its size.
    auto moved = [](const Calls& pictures, int32_t mx, int32_t my) {
        Calls out;
        for (const std::string& p : pictures) {
            int32_t x, y, w, h;
            sscanf(p.c_str(), "picture %d %d %d %d", &x, &y, &w, &h);
            out.push_back("picture " + std::to_string(x + mx) + " " + std::to_string(y + my) +
                          " " + std::to_string(w) + " " + std::to_string(h));
        }
        return out;
    };
    ASSERT_FALSE(drawn[0].empty());
    EXPECT_EQ(drawn[1], moved(drawn[0], dx, 0));
    EXPECT_EQ(drawn[2], moved(drawn[0], 0, dy));
    EXPECT_EQ(drawn[3], moved(drawn[0], dx, dy));
}

TEST_F(AddonTextTest, TheCaptionOfAWideItemRunsAndRestarts)
{
    VMPtr<Addon> a = panel();
    a->setItemCount(2);
    (*a->itemIds)[0] = uitest::LONG;
    (*a->itemIds)[1] = PLAY;
    a->setListArea(7, 0, 200, 100);
    main::Main::instance->selectFont(0);
    int32_t w = VMPtr<tq::util::text::RichFont>(main::Main::font)
                    ->stringWidth(VMPtr<java::lang::String>(main::Main::texts->getString(uitest::LONG)));
    // The caption must be wider than the screen for the marquee to run.
    ASSERT_GT(w, 240);

    a->setHighlighted(0);
    a->stepMarquee();
    EXPECT_EQ(a->marqueeOffset, 0) << "only while scrolling";
    a->setScrolling(true);
    a->stepMarquee();
    a->stepMarquee();
    // Each step moves the caption 2 to the left.
    EXPECT_EQ(a->marqueeOffset, -4);
    int32_t steps = 2;
    // Steps until the offset restarts at 240; the cap of 1000 ends the loop if that never happens.
    while (a->marqueeOffset < 0 && steps < 1000) {
        a->stepMarquee();
        steps++;
    }
    EXPECT_EQ(a->marqueeOffset, 240);
    // The offset falls by 2 each step and restarts once it reaches -(w + 7), where 7 is the list's
    // x. With w at 300 that is step 154, at -308, since step 153 is only at -306.
    EXPECT_EQ(steps, (w + 7 + 1) / 2) << "restarts once at or past -(width + area x)";

    a->setHighlighted(1);
    a->stepMarquee();
    EXPECT_EQ(a->marqueeOffset, 0) << "a narrow caption stands";
}

} // namespace
