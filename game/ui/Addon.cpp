/*
 * Provides a screen overlay with up to four parts: an optional framed box, a word-wrapped text
 * block that can scroll, a fixed number of labels, and an item list read through its own Pointer.
 * Box pictures come from ResManager slots loaded by the first takeFrame and handed back by
 * release. setLabelCapacity must run before any label call, because it allocates the label arrays.
 * paint draws the box, then the clipped text with its scroll bar, then the labels, centring each
 * in its width and height when these are set.
 */
#include "ui/Addon.h"

#include <algorithm>

#include "java/lang/IllegalArgumentException.h"
#include "java/lang/String.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "main/Main.h"
#include "ui/ResManager.h"

namespace ui {

using javax::microedition::lcdui::Graphics;

namespace {

// Every text is drawn anchored at its top-left corner.
constexpr int32_t TOP_LEFT = Graphics::TOP | Graphics::LEFT;

VMPtr<VMArray<int32_t, 1>> rectOf(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Five ints per rectangle, matching the frames' collision rects; the fifth stays 0 here.
    VMPtr<VMArray<int32_t, 1>> r = VMArray<int32_t, 1>::newArray(5);
    (*r)[0] = x;
    (*r)[1] = y;
    (*r)[2] = w;
    (*r)[3] = h;
    return r;
}

} // namespace

VMPtr<Addon> Addon::init()
{
    MyObject::init();
    areaX = 0;
    areaY = 0;
    areaWidth = SCREEN_WIDTH;
    areaHeight = SCREEN_HEIGHT;
    // -1 means no item for the item fields and no slot for the slot fields below.
    releasedItem = -1;
    highlightedItem = -1;
    labelCapacity = 0;
    labelCount = 0;
    boxed = false;
    listFlag1 = false;
    listFlag2 = false;
    scrolling = false;
    itemMetric = 0;
    itemSpacing = 0;
    textFont = 0;
    frameGobSetSlot = frameAnimSetSlot = -1;
    arrowGobSetSlot = arrowAnimSetSlot = -1;
    // Each Addon reads touches through its own Pointer, which also holds its drag offsets.
    pointer = Pointer::newInstance()->init();
    shown = true;
    return VMPtr<Addon>(this);
}

void Addon::selectFont(int32_t font)
{
    // The font is global to Main, so every draw selects its own font first.
    VMPtr<main::Main>(main::Main::instance)->selectFont(font);
}

// ---- Releasing ----

void Addon::dropFrames(bool toCache)
{
    VMPtr<Pointer> p(pointer);
    // The pointer regions are removed before arrowFrame is dropped, because the arrow rects are
    // computed from that frame.
    p->removeUpRegions(getUpArrowRect());
    p->removeDownRegions(getDownArrowRect());
    p->removeLeftRegions(getLeftArrowRect());
    p->removeRightRegions(getRightArrowRect());
    // Slots are handed back whether or not a frame was taken from them.
    frame = nullptr;
    arrowFrame = nullptr;
    // release hands the slots back to ResManager. clear and clearItems only drop the references
    // and forget the slot numbers.
    if (toCache) {
        ResManager::release(frameGobSetSlot, frameAnimSetSlot);
        ResManager::release(arrowGobSetSlot, arrowAnimSetSlot);
    }
    // With the slots at -1 and frame null, the next takeFrame loads the pictures again.
    frameGobSetSlot = frameAnimSetSlot = -1;
    arrowGobSetSlot = arrowAnimSetSlot = -1;
}

void Addon::release()
{
    dropFrames(true);
}

void Addon::clear()
{
    dropFrames(false);
}

void Addon::clearItems()
{
    clear();
}

// ---- Frame step ----

void Addon::auxUpdate()
{
    // The pointer items are read in the auxiliary step; update itself does nothing.
    updatePointerItems();
}

void Addon::update() {}

void Addon::reserved() {}

void Addon::updatePointerItems()
{
    updateHeldItem();
    updateReleasedItem();
}

void Addon::updateHeldItem()
{
    int32_t held = VMPtr<Pointer>(pointer)->getHeldItem(0);
    // The held row is not offset by firstVisibleItem, unlike getReleasedIndex. A row outside
    // itemIds clears the highlight.
    highlightedItem = itemIds && held >= 0 && held < itemIds->length ? held : -1;
}

void Addon::updateReleasedItem()
{
    // This stores the raw row; getReleasedIndex turns it into a list index.
    releasedItem = VMPtr<Pointer>(pointer)->getReleasedItem(0);
}

void Addon::followDrag()
{
    // Dragging moves the text origin only in the list modes or while scrolling.
    if (listFlag1 || listFlag2 || scrolling)
        originY = VMPtr<Pointer>(pointer)->getDragY(0);
}

// ---- Text block ----

void Addon::setText(VMPtr<String> text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    textX = x;
    textY = y;
    textWidth = width;
    textHeight = height;
    setText(text);
}

void Addon::setText(VMPtr<String> text)
{
    // New text starts at the top, with the origin back at the text corner.
    originX = textX;
    originY = textY;
    scrollLine = 0;
    // The font must be selected before wrapping, because the lines are measured with Main::font.
    selectFont(textFont);
    VMPtr<tq::util::text::WrappedText> block =
        tq::util::text::WrappedText::newInstance()->init(VMPtr<tq::TqCanvas>(canvas));
    // The scroll bar's width is kept free on the right.
    block->setText(VMPtr<tq::util::text::RichFont>(main::Main::font), text, textWidth - SCROLL_BAR_WIDTH);
    wrappedText = block;
    lineCount = block->getLineCount();
    int32_t lineHeight = getLineHeight();
    // A font without height fits every line.
    int32_t fitting = lineHeight > 0 ? textHeight / lineHeight : lineCount;
    visibleLines = lineCount < fitting ? lineCount : fitting;
    int32_t lowest = 0;
    if (visibleLines < lineCount)
        lowest = -((lineCount - visibleLines) * (itemGap + lineHeight));
    VMPtr<Pointer> p(pointer);
    p->resetX();
    p->resetY();
    p->setOffsetY(0);
    // The drag offset is bounded between the origin and lowest, so the last line can be dragged
    // into view and no further.
    p->setOffsetBounds(0, originY, 0, lowest);
}

int32_t Addon::getLineHeight()
{
    return wrappedText ? VMPtr<tq::util::text::WrappedText>(wrappedText)->getLineStep() : 0;
}

void Addon::drawText(VMPtr<Graphics> g)
{
    selectFont(textFont);
    if (!wrappedText)
        return;
    // Only while scrolling does scrollLine move the text, by whole lines.
    int32_t y = scrolling ? textY - getLineHeight() * scrollLine : textY;
    VMPtr<tq::util::text::WrappedText>(wrappedText)->draw(g, textX, y, TOP_LEFT);
}

void Addon::scrollTextDown()
{
    // Scrolling stops once the last line is visible: with 10 lines and 6 visible, scrollLine
    // reaches at most 4.
    if (auxEnabled && scrollLine + visibleLines + 1 <= lineCount)
        scrollLine += 1;
}

void Addon::scrollTextUp()
{
    if (auxEnabled && scrollLine > 0)
        scrollLine -= 1;
}

void Addon::setTextFont(int32_t font)
{
    textFont = font;
}

void Addon::setScrolling(bool on)
{
    scrolling = on;
}

// ---- Box frames ----

VMPtr<Addon::IntArray> Addon::frameBox(VMPtr<tq::Frame> f, int32_t index)
{
    VMPtr<IntArray> box = IntArray::newArray(5);
    // A null frame or an index out of range gives an all-zero box rather than an error.
    if (f == nullptr)
        return box;
    int32_t count = f->getCollisionBoxCount();
    if (index < 0 || index >= count)
        return box;
    VMPtr<IntArray> all = IntArray::newArray(5 * count);
    // All boxes are fetched at once, five ints each, and box index is copied out of them.
    f->getCollisionRects(0, all, -1);
    for (int32_t k = 0; k < 5; k++)
        (*box)[k] = (*all)[5 * index + k];
    return box;
}

void Addon::takeFrame(int32_t frameIndex)
{
    VMPtr<tq::AnimSet> set;
    // An existing frame's anim set is reused, so the pictures are loaded only once per slot pair.
    if (frame) {
        set = VMPtr<tq::Frame>(frame)->getAnimSet();
    } else {
        ResManager::load(FRAME_GOB_SET, FRAME_ANIM_SET);
        frameGobSetSlot = ResManager::getLastGobSlot();
        frameAnimSetSlot = ResManager::getLastAnimSetSlot();
        set = ResManager::animSets->get(frameAnimSetSlot);
        if (set == nullptr) {
            // Unreadable box pictures: hand the uses back.
            ResManager::release(frameGobSetSlot, frameAnimSetSlot);
            frameGobSetSlot = frameAnimSetSlot = -1;
            vm_throwNew<java::lang::IllegalArgumentException>(
                ResManager::unreadableText(ResManager::ANIM_SETS, FRAME_ANIM_SET));
        }
    }
    // Throws above if the set could not be read, so set is non-null here.
    frame = set->getFrame(frameIndex);
}

void Addon::setFrame(int32_t frameIndex, int32_t x, int32_t y, int32_t width, int32_t height)
{
    takeFrame(frameIndex);
    VMPtr<tq::Frame> f(frame);
    boxWidth = width;
    boxHeight = height;
    // Centres the frame in the given rectangle. For example, x 10, width 100 and a frame 80 wide
    // give boxX 20.
    boxX = x + (width - f->getWidth(0)) / 2;
    boxY = y + (height - f->getHeight(0)) / 2;
    boxed = true;
    // The text area is the frame's collision box 0, offset by the box position.
    VMPtr<IntArray> box = frameBox(f, 0);
    textX = boxX + (*box)[0];
    textY = boxY + (*box)[1];
    textWidth = (*box)[2];
    textHeight = (*box)[3];
    setListArea(textX, textY, textWidth, textHeight);
}

void Addon::setDialogFrame(int32_t frameIndex)
{
    takeFrame(frameIndex);
    VMPtr<tq::Frame> f(frame);
    boxWidth = f->getWidth(0);
    boxHeight = f->getHeight(0);
    // The dialog frame is painted at the screen's centre point, and its text area is taken from
    // collision box 1.
    boxX = SCREEN_WIDTH / 2;
    boxY = SCREEN_HEIGHT / 2;
    boxed = true;
    VMPtr<IntArray> box = frameBox(f, 1);
    textX = boxX + (*box)[0];
    textY = boxY + (*box)[1];
    textWidth = (*box)[2];
    textHeight = (*box)[3];
    setListArea(textX, textY, textWidth, textHeight);
    // Labels are placed from the frame only for capacities 1 and 2, where label i takes collision
    // box i. setLabelCapacity must already have allocated the arrays.
    if (labelCapacity == 1 || labelCapacity == 2) {
        for (int32_t i = 0; i < labelCapacity; i++) {
            VMPtr<IntArray> place = frameBox(f, i);
            VMPtr<IntArray> pos = labelPositions->get(i);
            (*pos)[0] = boxX + (*place)[0];
            (*pos)[1] = boxY + (*place)[1];
            (*labelWidths)[i] = (*place)[2];
            (*labelHeights)[i] = (*place)[3];
        }
    }
}

int32_t Addon::getBoxX()
{
    return boxX;
}

int32_t Addon::getBoxY()
{
    return boxY;
}

int32_t Addon::getBoxWidth()
{
    return boxWidth;
}

int32_t Addon::getBoxHeight()
{
    return boxHeight;
}

bool Addon::isBoxed()
{
    return boxed;
}

void Addon::setBoxed(bool on)
{
    boxed = on;
}

// ---- Painting ----

void Addon::setClip(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    g->setClip(x, y, width, height);
}

void Addon::resetClip(VMPtr<Graphics> g)
{
    // Restores the canvas viewport's clip, not an unclipped screen.
    VMPtr<tq::TqCanvas>(canvas)->clipToViewport(g);
}

void Addon::paint(VMPtr<Graphics> g)
{
    g->setColor(TEXT_COLOR);
    if (boxed) {
        // Without a frame picture the box is drawn as a filled rectangle with an outline.
        if (frame) {
            VMPtr<tq::Frame>(frame)->paint(g, boxX, boxY, 0);
        } else {
            g->fillRect(boxX, boxY, boxWidth, boxHeight);
            g->setColor(OUTLINE_COLOR);
            g->drawRect(boxX, boxY, boxWidth, boxHeight);
        }
    }
    if (boxed || wrappedText) {
        // The text is clipped to its area, so long or scrolled lines cannot spill over the box.
        setClip(g, textX, textY, textWidth, textHeight);
        g->setColor(TEXT_COLOR);
        drawText(g);
        resetClip(g);
        if (scrolling && visibleLines < lineCount) {
            // visibleLines < lineCount implies lineCount >= 1, so this division cannot be by zero.
            // For example, textHeight 100 and 10 lines give unit 10: a bar 100 tall with a thumb
            // 60 tall at 10*scrollLine.
            int32_t unit = textHeight / lineCount;
            int32_t barX = textX + textWidth - SCROLL_BAR_WIDTH;
            g->setColor(TEXT_COLOR);
            g->drawRect(barX, textY, SCROLL_BAR_WIDTH, lineCount * unit);
            g->fillRect(barX, textY + unit * scrollLine, SCROLL_BAR_WIDTH, unit * visibleLines);
        }
    }
    for (int32_t i = 0; i < labelCount; i++) {
        VMPtr<String> text = labelTexts->get(i);
        // Only labels below labelCount are drawn, and a label with null text is skipped.
        if (text == nullptr)
            continue;
        selectFont((*labelFonts)[i]);
        g->setColor(TEXT_COLOR);
        VMPtr<tq::util::text::RichFont> font = VMPtr<tq::util::text::RichFont>(main::Main::font);
        VMPtr<IntArray> pos = labelPositions->get(i);
        int32_t x = (*pos)[0];
        int32_t y = (*pos)[1];
        // Centring happens only when a width or height of at least 1 is set; otherwise the text
        // starts at the label's position.
        if ((*labelWidths)[i] >= 1)
            x += ((*labelWidths)[i] - font->stringWidth(text)) / 2;
        if ((*labelHeights)[i] >= 1)
            y += ((*labelHeights)[i] - font->getHeight()) / 2;
        font->drawString(g, text, x, y, TOP_LEFT);
    }
}

// ---- Labels ----

void Addon::setLabelCapacity(int32_t n)
{
    labelCapacity = n;
    // Any earlier labels are discarded, since the count restarts and all arrays are new.
    labelCount = 0;
    labelTexts = StringArray::newArray(n);
    labelPositions = IntTable::newArray({n, 2});
    labelWidths = IntArray::newArray(n);
    labelHeights = IntArray::newArray(n);
    labelFonts = IntArray::newArray(n);
}

int32_t Addon::nextLabel()
{
    // Returns -1 when full, so adding past the capacity does nothing.
    if (labelCount >= labelCapacity)
        return -1;
    return labelCount++;
}

void Addon::setLabel(int32_t i, VMPtr<String> text, int32_t x, int32_t y, int32_t width,
                     int32_t height)
{
    // Indices out of range are ignored without an error.
    if (i < 0 || i >= labelCapacity)
        return;
    labelTexts->set(i, text);
    VMPtr<IntArray> pos = labelPositions->get(i);
    (*pos)[0] = x;
    (*pos)[1] = y;
    (*labelWidths)[i] = width;
    (*labelHeights)[i] = height;
}

void Addon::setLabel(int32_t i, VMPtr<String> text, int32_t x, int32_t y)
{
    if (i < 0 || i >= labelCapacity)
        return;
    // This form sets the width to 0 (no horizontal centring) and keeps the old height.
    setLabel(i, text, x, y, 0, (*labelHeights)[i]);
}

void Addon::setLabel(int32_t i, VMPtr<String> text, int32_t x, int32_t y, int32_t width)
{
    if (i < 0 || i >= labelCapacity)
        return;
    setLabel(i, text, x, y, width, (*labelHeights)[i]);
}

void Addon::setLabelText(int32_t i, VMPtr<String> text)
{
    if (i >= 0 && i < labelCapacity)
        labelTexts->set(i, text);
}

void Addon::setLabelFont(int32_t i, int32_t font)
{
    if (i >= 0 && i < labelCapacity)
        (*labelFonts)[i] = font;
}

void Addon::setLabelCount(int32_t n)
{
    // A count above the capacity is ignored, so paint never reads past the arrays.
    if (n >= 0 && n <= labelCapacity)
        labelCount = n;
}

void Addon::addLabel(VMPtr<String> text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    int32_t i = nextLabel();
    if (i >= 0)
        setLabel(i, text, x, y, width, height);
}

void Addon::addLabel(VMPtr<String> text, int32_t x, int32_t y)
{
    addLabel(text, x, y, 0, 0);
}

void Addon::addLabel(VMPtr<String> text, int32_t x, int32_t y, int32_t width)
{
    addLabel(text, x, y, width, 0);
}

void Addon::addLabel(int32_t textId, int32_t x, int32_t y)
{
    addLabel(textId, x, y, 0, 0);
}

void Addon::addLabel(int32_t textId, int32_t x, int32_t y, int32_t width)
{
    addLabel(textId, x, y, width, 0);
}

void Addon::addLabel(int32_t textId, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Checked before the text lookup, so a full set never looks up a translation.
    if (labelCount >= labelCapacity)
        return;
    addLabel(VMPtr<tq::util::text::Translation>(main::Main::texts)->getString(textId), x, y, width, height);
}

// ---- Item list ----

void Addon::setItemCount(int32_t n)
{
    // The new ids are all 0, which getReleasedIndex treats as an empty item.
    itemIds = IntArray::newArray(n);
    itemCount = n;
}

void Addon::setItemIds(VMPtr<IntArray> ids)
{
    // itemCount is left unchanged, so selectNext still uses the old count.
    itemIds = ids;
}

void Addon::setItemMetrics(int32_t metric, int32_t spacing)
{
    itemMetric = metric;
    itemSpacing = spacing;
}

void Addon::setHighlighted(int32_t i)
{
    if (itemIds && i >= 0 && i < itemIds->length)
        highlightedItem = i;
}

int32_t Addon::getHighlightedId()
{
    // Returns -1 while auxEnabled is off, even if a row is highlighted.
    if (!auxEnabled || !itemIds || highlightedItem < 0 || highlightedItem >= itemIds->length)
        return -1;
    return (*itemIds)[highlightedItem];
}

int32_t Addon::getReleasedIndex()
{
    if (!itemIds || releasedItem < 0)
        return -1;
    // The released row counts from the first visible item. For example, firstVisibleItem 3 and row
    // 1 give index 4; an index past the ids or an id of 0 gives -1.
    int32_t index = releasedItem + firstVisibleItem;
    if (index >= itemIds->length || (*itemIds)[index] == 0)
        return -1;
    return index;
}

int32_t Addon::getReleasedId()
{
    int32_t index = getReleasedIndex();
    return index < 0 ? -1 : (*itemIds)[index];
}

int32_t Addon::getFirstVisibleItem()
{
    return firstVisibleItem;
}

void Addon::selectPrevious()
{
    if (auxEnabled && firstVisibleItem > 0)
        firstVisibleItem -= 1;
}

void Addon::selectNext()
{
    // Stops when the last item is the last visible row.
    if (auxEnabled && firstVisibleItem + visibleItems < itemCount)
        firstVisibleItem += 1;
}

void Addon::moveUp()
{
    if (!auxEnabled)
        return;
    // Any move restarts the marquee of the highlighted text.
    marqueeOffset = 0;
    // In list mode the list moves; otherwise the text block scrolls.
    if (listFlag1 || listFlag2)
        selectPrevious();
    else if (boxed || wrappedText)
        scrollTextUp();
}

void Addon::moveDown()
{
    if (!auxEnabled)
        return;
    marqueeOffset = 0;
    if (listFlag1 || listFlag2)
        selectNext();
    else if (boxed || wrappedText)
        scrollTextDown();
}

void Addon::stepMarquee()
{
    if (!scrolling)
        return;
    if (!itemIds || highlightedItem < 0 || highlightedItem >= itemIds->length) {
        marqueeOffset = 0;
        return;
    }
    int32_t w = VMPtr<tq::util::text::RichFont>(main::Main::font)->stringWidth(VMPtr<tq::util::text::Translation>(main::Main::texts)->getString((*itemIds)[highlightedItem]));
    // A highlighted text that fits the screen width does not move.
    if (w <= SCREEN_WIDTH) {
        marqueeOffset = 0;
        return;
    }
    // Moves left by MARQUEE_STEP each call and restarts at the right screen edge once the text has
    // fully passed, at an offset of -(w + areaX) or less.
    marqueeOffset -= MARQUEE_STEP;
    if (marqueeOffset <= -(w + areaX))
        marqueeOffset = SCREEN_WIDTH;
}

void Addon::setListFlag1(bool on)
{
    listFlag1 = on;
}

void Addon::setListFlag2(bool on)
{
    listFlag2 = on;
}

bool Addon::isListFlag1()
{
    return listFlag1;
}

bool Addon::isListFlag2()
{
    return listFlag2;
}

void Addon::setShown(bool on)
{
    shown = on;
}

bool Addon::isShown()
{
    return shown;
}

// ---- Rectangles ----

void Addon::setListArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    areaX = x;
    areaY = y;
    areaWidth = width;
    areaHeight = height;
}

void Addon::clipToText()
{
    setListArea(textX, textY, textWidth, textHeight);
}

VMPtr<Addon::IntArray> Addon::arrowRect(int32_t index, int32_t dy, bool above)
{
    // Without an arrow frame every arrow rect is all zeros.
    if (!arrowFrame)
        return IntArray::newArray(5);
    VMPtr<IntArray> box = frameBox(VMPtr<tq::Frame>(arrowFrame), index);
    // With above set, the rect is raised by its own height, so the up arrow sits over the area's
    // top and the down arrow starts at its bottom.
    int32_t y = (*box)[1] + areaY + dy - (above ? (*box)[3] : 0);
    return rectOf((*box)[0] + areaX + arrowOffsetX, y, (*box)[2], (*box)[3]);
}

VMPtr<Addon::IntArray> Addon::getUpArrowRect()
{
    return arrowRect(5, 0, true);
}

VMPtr<Addon::IntArray> Addon::getDownArrowRect()
{
    return arrowRect(5, areaHeight, false);
}

VMPtr<Addon::IntArray> Addon::getLeftArrowRect()
{
    // Left and right use collision boxes 3 and 4; up, down and the item rows share box 5.
    return arrowRect(3, 0, false);
}

VMPtr<Addon::IntArray> Addon::getRightArrowRect()
{
    return arrowRect(4, 0, false);
}

VMPtr<Addon::IntTable> Addon::getItemRects()
{
    // n is clamped to 0..min(itemCount, visibleItems). Without an arrow frame an empty table is
    // returned.
    int32_t n = std::max(0, std::min(itemCount, visibleItems));
    if (!arrowFrame)
        return IntTable::newArray(0);
    VMPtr<IntArray> box = frameBox(VMPtr<tq::Frame>(arrowFrame), 5);
    VMPtr<IntTable> rows = IntTable::newArray(n);
    for (int32_t i = 0; i < n; i++) {
        // Row i is offset by itemGap + (itemGap + itemSpacing) * i. For example, gap 4 and spacing
        // 20 put row 0 at +4 and row 1 at +28.
        VMPtr<IntArray> row = rectOf((*box)[0] + areaX + arrowOffsetX,
                                     (*box)[1] + areaY + itemGap + (itemGap + itemSpacing) * i,
                                     (*box)[2], (*box)[3]);
        (*row)[4] = (*box)[4];
        rows->set(i, row);
    }
    return rows;
}

VMPtr<Addon::IntArray> Addon::getTextRect()
{
    return rectOf(textX, textY, textWidth, textHeight);
}

VMPtr<Addon::IntArray> Addon::getUpperHalfRect()
{
    return rectOf(textX, textY, textWidth, textHeight / 2);
}

VMPtr<Addon::IntArray> Addon::getLowerHalfRect()
{
    // With an odd height one pixel belongs to neither half: height 101 gives 50 rows at +0 and 50
    // at +50.
    return rectOf(textX, textY + textHeight / 2, textWidth, textHeight / 2);
}

void Addon::setArrowGob(VMPtr<tq::Gob> gob, int32_t i)
{
    // Needs a loaded arrow slot; arrowGobSetSlot is -1 until one is set.
    ResManager::gobSets->get(arrowGobSetSlot)->set(i, gob);
}

int32_t Addon::getOriginX()
{
    return originX;
}

int32_t Addon::getOriginY()
{
    return originY;
}

} // namespace ui

// Registered as a subclass of ui.MyObject, with a creator.
VM_REGISTER_CLASS(ui::Addon, "ui.Addon", "ui.MyObject", "..\\src\\ui_Addon", nullptr);
