/*
 * Keeps one touch, pointer 0, in class-wide one-entry arrays, so every object reads and writes the
 * same state and the index p can only be 0. init runs reset, which allocates those arrays and
 * zeroes the offsets and their bounds. Each update runs processEvents, which first retires the
 * previous frame's release and then reads new engine events. The hit tests return -1 until
 * setItemBoxes has been called. The region methods only forward rectangles to
 * PointerInputKeyManager, and clearRegions also runs reset.
 */
#include "ui/Pointer.h"

#include <algorithm>

#include "tq/input/PointerInputEventManager.h"

namespace ui {

using tq::graphics::CollisionBox;
using tq::input::PointerInputEventManager;
using tq::input::PointerInputKeyManager;
using tq::input::PointerInputKeyRegion;

VMPtr<Pointer> Pointer::init()
{
    Object::init();
    reset();
    return VMPtr<Pointer>(this);
}

// ---- Touch state ----

void Pointer::reset()
{
    // Pointer events are switched back on at each reset, including the one that clearRegions runs.
    PointerInputEventManager::setEnabled(true);
    startX = IntArray::newArray(1);
    startY = IntArray::newArray(1);
    previousX = IntArray::newArray(1);
    previousY = IntArray::newArray(1);
    currentX = IntArray::newArray(1);
    currentY = IntArray::newArray(1);
    pressed = BoolArray::newArray(1);
    released = BoolArray::newArray(1);
    offsetX = offsetY = 0;
    offsetMaxX = offsetMaxY = offsetMinX = offsetMinY = 0;
}

void Pointer::foldDrag()
{
    // Adds the finished drag to the offset and clamps the sum. std::max keeps the clamp's lower
    // limit at or below its upper one. Example: start 10, current 40, offset 5, bounds 0..20 gives
    // 35, clamped to 20. With the zero bounds left by reset, the offset stays 0.
    offsetX = std::clamp((*currentX)[0] - (*startX)[0] + offsetX, offsetMinX,
                         std::max(offsetMinX, offsetMaxX));
    offsetY = std::clamp((*currentY)[0] - (*startY)[0] + offsetY, offsetMinY,
                         std::max(offsetMinY, offsetMaxY));
}

void Pointer::processEvents()
{
    // A release is kept until the next call, so getReleasedItem sees it during exactly one frame
    // before it is folded and cleared here.
    if ((*released)[0]) {
        foldDrag();
        (*startX)[0] = (*startY)[0] = 0;
        (*previousX)[0] = (*previousY)[0] = 0;
        (*currentX)[0] = (*currentY)[0] = 0;
        (*pressed)[0] = false;
        (*released)[0] = false;
    }
    // One press or release a frame: the scenes see a quick tap held for a
    // frame, then released, as a short touch; the next one waits.
    bool edgeTaken = false;
    // If the queue holds more than EVENTS_PER_FRAME events, the rest wait for the next update.
    for (int32_t n = 0; n < EVENTS_PER_FRAME; n++) {
        // The argument turns false once a press or release from pointer 0 has been taken in this
        // frame.
        if (!PointerInputEventManager::nextEvent(!edgeTaken))
            break;
        // Only pointer 0 has a state.
        if (PointerInputEventManager::getPointerId() != 0)
            continue;
        int32_t x = PointerInputEventManager::getX();
        int32_t y = PointerInputEventManager::getY();
        int8_t type = PointerInputEventManager::getType();
        edgeTaken = edgeTaken || type == PointerInputEventManager::PRESSED ||
                    type == PointerInputEventManager::RELEASED;
        switch (type) {
        // A press sets start, previous and current to the same point, so getDragX and getDragY
        // read 0 until a drag arrives.
        case PointerInputEventManager::PRESSED:
            (*pressed)[0] = true;
            (*released)[0] = false;
            (*startX)[0] = (*previousX)[0] = (*currentX)[0] = x;
            (*startY)[0] = (*previousY)[0] = (*currentY)[0] = y;
            break;
        case PointerInputEventManager::RELEASED:
            (*pressed)[0] = false;
            (*released)[0] = true;
            // A release also moves the touch to where it ended, so getItemAt tests the release
            // point.
            [[fallthrough]];
        case PointerInputEventManager::DRAGGED:
            (*previousX)[0] = (*currentX)[0];
            (*previousY)[0] = (*currentY)[0];
            (*currentX)[0] = x;
            (*currentY)[0] = y;
            break;
        default:
            break;
        }
    }
}

void Pointer::update()
{
    processEvents();
}

int32_t Pointer::getPendingEventCount()
{
    return PointerInputEventManager::getEventCount();
}

int32_t Pointer::getX(int32_t p)
{
    return (*currentX)[p];
}

int32_t Pointer::getY(int32_t p)
{
    return (*currentY)[p];
}

int32_t Pointer::getStartX(int32_t p)
{
    return (*startX)[p];
}

int32_t Pointer::getStartY(int32_t p)
{
    return (*startY)[p];
}

int32_t Pointer::getPreviousX(int32_t p)
{
    return (*previousX)[p];
}

int32_t Pointer::getPreviousY(int32_t p)
{
    return (*previousY)[p];
}

// Covers only the touch in progress. Drags from past touches are folded into offsetX.
int32_t Pointer::getDragX(int32_t p)
{
    return (*currentX)[p] - (*startX)[p];
}

int32_t Pointer::getDragY(int32_t p)
{
    return (*currentY)[p] - (*startY)[p];
}

void Pointer::setStartX(int32_t p, int32_t v)
{
    (*startX)[p] = v;
}

void Pointer::setStartY(int32_t p, int32_t v)
{
    (*startY)[p] = v;
}

// Leaves pressed and released as they are, so a held touch stays held, but its drag now counts
// from 0.
void Pointer::resetX()
{
    (*startX)[0] = (*previousX)[0] = (*currentX)[0] = 0;
    offsetX = 0;
}

void Pointer::resetY()
{
    (*startY)[0] = (*previousY)[0] = (*currentY)[0] = 0;
    offsetY = 0;
}

// Not clamped; the bounds apply only at the next foldDrag.
void Pointer::setOffsetX(int32_t v)
{
    offsetX = v;
}

void Pointer::setOffsetY(int32_t v)
{
    offsetY = v;
}

void Pointer::setOffsetBounds(int32_t maxX, int32_t maxY, int32_t minX, int32_t minY)
{
    offsetMaxX = maxX;
    offsetMaxY = maxY;
    offsetMinX = minX;
    offsetMinY = minY;
}

// ---- Hit tests ----

void Pointer::setItemBoxes(VMPtr<IntTable> boxes, VMPtr<IntArray> area)
{
    // Replaces the whole set of boxes; boxes from an earlier call are not kept.
    VMPtr<BoxArray> made = BoxArray::newArray(boxes->length);
    for (int32_t i = 0; i < boxes->length; i++) {
        VMPtr<IntArray> row = boxes->get(i);
        VMPtr<CollisionBox> box = CollisionBox::newInstance()->init();
        box->setBounds((*row)[0], (*row)[1], (*row)[2], (*row)[3]);
        made->set(i, box);
    }
    itemBoxes = made;
    VMPtr<CollisionBox> box = CollisionBox::newInstance()->init();
    box->setBounds((*area)[0], (*area)[1], (*area)[2], (*area)[3]);
    itemArea = box;
}

int32_t Pointer::getItemAt(int32_t p)
{
    int32_t x = (*currentX)[p];
    int32_t y = (*currentY)[p];
    // The area is tested first, so a box reaches past the area only where it overlaps the area.
    if (itemBoxes == nullptr || itemArea == nullptr || !itemArea->contains(x, y))
        return -1;
    for (int32_t i = 0; i < itemBoxes->length; i++) {
        if (itemBoxes->get(i)->contains(x, y))
            return i;
    }
    return -1;
}

int32_t Pointer::getHeldItem(int32_t p)
{
    return (*pressed)[p] ? getItemAt(p) : -1;
}

int32_t Pointer::getReleasedItem(int32_t p)
{
    // After a release pressed is false, so this returns the item under the release point for one
    // frame.
    return (*released)[p] && !(*pressed)[p] ? getItemAt(p) : -1;
}

bool Pointer::isInside(VMPtr<IntArray> rect, int32_t p)
{
    int32_t x = (*currentX)[p];
    int32_t y = (*currentY)[p];
    // Example: rect {0, 0, 10, 10} accepts x = 10 and y = 10.
    return (*rect)[0] <= x && x <= (*rect)[0] + (*rect)[2] && (*rect)[1] <= y &&
           y <= (*rect)[1] + (*rect)[3];
}

// ---- Direction buttons ----

void Pointer::addRegion(int8_t key, VMPtr<IntArray> rect)
{
    if ((*rect)[2] == 0 || (*rect)[3] == 0)
        return;
    VMPtr<PointerInputKeyRegion> region = PointerInputKeyRegion::createKeyRegion(
        key, (*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    if (directionRegions == nullptr)
        directionRegions = RegionArray::newArray(4);
    // Slot 0 holds the new region only while the engine call runs. It is cleared afterwards, so
    // the array keeps no region.
    directionRegions->set(0, region);
    PointerInputKeyManager::addRegion(region);
    directionRegions->set(0, nullptr);
}

void Pointer::removeRegions(int8_t key, VMPtr<IntArray> rect)
{
    if ((*rect)[2] == 0 || (*rect)[3] == 0)
        return;
    // The array is sized by the engine's count for this key. Every region whose x, y, width and
    // height all match is removed, duplicates included.
    VMPtr<RegionArray> regions = RegionArray::newArray(PointerInputKeyManager::getRegionCount(key));
    int32_t n = PointerInputKeyManager::getRegions(regions, key);
    for (int32_t i = 0; i < n; i++) {
        VMPtr<PointerInputKeyRegion> r = regions->get(i);
        if (r->x == (*rect)[0] && r->y == (*rect)[1] && r->width == (*rect)[2] &&
            r->height == (*rect)[3])
            PointerInputKeyManager::removeRegion(r);
    }
}

void Pointer::addUpRegion(VMPtr<IntArray> rect)
{
    addRegion(KEY_UP, rect);
}

void Pointer::addDownRegion(VMPtr<IntArray> rect)
{
    addRegion(KEY_DOWN, rect);
}

void Pointer::addLeftRegion(VMPtr<IntArray> rect)
{
    addRegion(KEY_LEFT, rect);
}

void Pointer::addRightRegion(VMPtr<IntArray> rect)
{
    addRegion(KEY_RIGHT, rect);
}

void Pointer::removeUpRegions(VMPtr<IntArray> rect)
{
    removeRegions(KEY_UP, rect);
}

void Pointer::removeDownRegions(VMPtr<IntArray> rect)
{
    removeRegions(KEY_DOWN, rect);
}

void Pointer::removeLeftRegions(VMPtr<IntArray> rect)
{
    removeRegions(KEY_LEFT, rect);
}

void Pointer::removeRightRegions(VMPtr<IntArray> rect)
{
    removeRegions(KEY_RIGHT, rect);
}

void Pointer::clearRegions()
{
    PointerInputKeyManager::removeRegions(0);
    directionRegions = nullptr;
    // Also drops the touch state and the offset bounds.
    reset();
}

} // namespace ui

VM_REGISTER_CLASS(ui::Pointer, "ui.Pointer", "java.lang.Object", "..\\src\\ui_Pointer", nullptr);
