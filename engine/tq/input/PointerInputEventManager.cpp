/*
 * Keeps a class-wide queue of touch events for one pointer. addEvent filters and repairs each raw
 * touch and hands it to queueEvent. queueEvent writes it into a reusable ring of records under the
 * queue lock and updates the pointer's last position, time and down state. On the game's side,
 * nextEvent takes records off the front into the current-event fields. makeRoom keeps the ring
 * bounded, setEnabled creates and drops it, and setInputArea, refreshViewport and init keep the
 * input rectangle and coordinate offset in step with the canvas's viewport.
 */
#include "tq/input/PointerInputEventManager.h"

#include "java/lang/System.h"
#include "tq/TqCanvas.h"
#include "vm/VMSynchronized.h"

namespace tq::input {

namespace {

using M = PointerInputEventManager;

// The canvas's viewport; empty, at 0, without a canvas.
int32_t viewportWidth()
{
    VMPtr<TqCanvas> canvas(TqCanvas::instance);
    return canvas ? canvas->getViewportWidth() : 0;
}

int32_t viewportHeight()
{
    VMPtr<TqCanvas> canvas(TqCanvas::instance);
    return canvas ? canvas->getViewportHeight() : 0;
}

// Fresh per-pointer tracking, one pointer.
void newPointerTracking()
{
    // One slot each, indexed by pointer id; releaseAllPointers walks their length.
    M::lastX = M::IntArray::newArray(1);
    M::lastY = M::IntArray::newArray(1);
    M::lastTime = M::LongArray::newArray(1);
    M::down = M::BoolArray::newArray(1);
}

void initialisePointerInputEventManager()
{
    M::queueLock = java::lang::Object::newInstance();
    M::areaLock = java::lang::Object::newInstance();
    // Queued times are stored as 32-bit offsets from this moment.
    M::baseTime = java::lang::System::currentTimeMillis();
    // Tracking exists from the start, so a touch before init finds it.
    newPointerTracking();
}

int32_t nextIndex(int32_t i)
{
    return (i + 1) % PointerInputEventManager::CAPACITY;
}

} // namespace

VMPtr<PointerInputEventManager_TQC_Event> PointerInputEventManager_TQC_Event::init()
{
    return VMPtr<PointerInputEventManager_TQC_Event>(this);
}

void PointerInputEventManager::addEvent(int8_t p, int32_t x, int32_t y, int8_t type, int64_t time)
{
    _VM_clinit();
    // The pointer id is checked before it indexes the one-slot tracking arrays.
    if (inputBlocked || p != 0)
        return;
    x -= offsetX;
    y -= offsetY;
    VMPtr<BoolArray> isDown(down);
    bool wasDown = (*isDown)[p];
    {
        VMSynchronized guard(areaLock);
        // With areaX 0 and areaWidth 240, x 240 is outside; a pointer that is down then gets a
        // release at x 239.
        bool inside = x >= areaX && x < areaX + areaWidth && y >= areaY && y < areaY + areaHeight;
        if (!inside) {
            if (!wasDown)
                return;
            type = RELEASED;
            if (x < areaX)
                x = areaX;
            else if (x >= areaX + areaWidth)
                x = areaX + areaWidth - 1;
            if (y < areaY)
                y = areaY;
            else if (y >= areaY + areaHeight)
                y = areaY + areaHeight - 1;
        }
    }
    if (!wasDown) {
        if (type == RELEASED)
            return;
        if (type == DRAGGED)
            type = PRESSED;
    } else if (type == PRESSED) {
        // The added release carries the last position and time, and is queued before the new
        // press.
        queueEvent(p, (*VMPtr<IntArray>(lastX))[p], (*VMPtr<IntArray>(lastY))[p], RELEASED,
                   (*VMPtr<LongArray>(lastTime))[p]);
    }
    queueEvent(p, x, y, type, time);
}

void PointerInputEventManager::queueEvent(int8_t p, int32_t x, int32_t y, int8_t type,
                                          int64_t time)
{
    {
        VMSynchronized guard(queueLock);
        // When disabled nothing is queued, yet the pointer tracking below still follows every
        // touch.
        if (enabled) {
            makeRoom();
            // count rises only after makeRoom, which needs the old count to tell a full ring from
            // an empty one.
            ++count;
            VMPtr<Event> record = VMPtr<EventArray>(events)->get(tail);
            // Coordinates are kept to 16 bits.
            record->x = int16_t(x);
            record->y = int16_t(y);
            record->type = type;
            record->pointerId = p;
            record->time = int32_t(time - baseTime);
        }
    }
    (*VMPtr<BoolArray>(down))[p] = type == PRESSED || type == DRAGGED;
    (*VMPtr<IntArray>(lastX))[p] = x;
    (*VMPtr<IntArray>(lastY))[p] = y;
    (*VMPtr<LongArray>(lastTime))[p] = time;
}

void PointerInputEventManager::swapRecords(int32_t a, int32_t b)
{
    VMPtr<EventArray> ring(events);
    VMPtr<Event> first = ring->get(a);
    ring->set(a, ring->get(b));
    ring->set(b, first);
}

void PointerInputEventManager::makeRoom()
{
    // reset leaves tail one slot behind head, so on an empty ring tail landing on head is the
    // normal first slot; only with events queued does it mean the ring is full.
    tail = nextIndex(tail);
    if (count <= 0 || tail != head)
        return;
    // Full: drop the oldest event, or the oldest one behind a front release,
    // so that a pending press or release is not lost.
    VMPtr<EventArray> ring(events);
    // With R, P and D for release, press and drag, a front of R, P, D keeps R and P. The press
    // swaps with the drag, giving R, D, P. R then swaps into the drag's slot, giving D, R, P, and
    // head moves past D. A front of P, R drops both. A front of R, P, R swaps the first R into the
    // second R's slot and drops the pair.
    int32_t dropped = 1;
    int32_t c = head;
    bool frontReleased = ring->get(c)->type == RELEASED;
    if (frontReleased)
        c = nextIndex(c);
    if (ring->get(c)->type == PRESSED) {
        if (ring->get(nextIndex(c))->type == RELEASED)
            dropped = 2;
        else
            swapRecords(c, nextIndex(c));
    }
    if (frontReleased) {
        if (dropped == 2)
            c = nextIndex(c);
        swapRecords(head, c);
    }
    count -= dropped;
    head = (head + dropped) % CAPACITY;
}

bool PointerInputEventManager::isEnabled()
{
    _VM_clinit();
    return enabled;
}

bool PointerInputEventManager::setEnabled(bool on)
{
    _VM_clinit();
    // The ring is swapped in and out under the queue lock, which queueEvent and nextEvent also
    // take.
    VMSynchronized guard(queueLock);
    if (on != enabled) {
        enabled = on;
        if (!on) {
            count = 0;
            events = nullptr;
        } else {
            VMPtr<EventArray> ring = EventArray::newArray(CAPACITY);
            for (int32_t i = CAPACITY - 1; i >= 0; --i)
                ring->set(i, Event::newInstance()->init());
            events = ring;
            reset();
        }
    }
    return true;
}

void PointerInputEventManager::reset()
{
    _VM_clinit();
    VMSynchronized guard(queueLock);
    currentTime = -1;
    count = 0;
    head = 0;
    // tail starts one slot before head, so the first event goes into slot 0.
    tail = CAPACITY - 1;
    currentX = 0;
    currentY = 0;
    currentType = 0;
}

bool PointerInputEventManager::nextEvent(bool pressOrRelease)
{
    _VM_clinit();
    if (count < 1 || queueHeld)
        return false;
    VMSynchronized guard(queueLock);
    // The count is looked at again: a reset may have come in between.
    if (!enabled || count < 1)
        return false;
    VMPtr<Event> record = VMPtr<EventArray>(events)->get(head);
    if (!pressOrRelease && (record->type == PRESSED || record->type == RELEASED))
        return false;
    currentX = record->x;
    currentY = record->y;
    currentType = record->type;
    currentPointerId = record->pointerId;
    // baseTime is added back to the stored 32-bit offset.
    currentTime = baseTime + int64_t(record->time);
    head = nextIndex(head);
    --count;
    return true;
}

int32_t PointerInputEventManager::getEventCount()
{
    _VM_clinit();
    return count;
}

int32_t PointerInputEventManager::getX()
{
    return currentX;
}

int32_t PointerInputEventManager::getY()
{
    return currentY;
}

int8_t PointerInputEventManager::getType()
{
    return currentType;
}

int8_t PointerInputEventManager::getPointerId()
{
    return currentPointerId;
}

void PointerInputEventManager::setQueueHeld(bool held)
{
    queueHeld = held;
}

void PointerInputEventManager::setInputBlocked(bool blocked)
{
    inputBlocked = blocked;
}

void PointerInputEventManager::releaseAllPointers()
{
    _VM_clinit();
    int64_t now = java::lang::System::currentTimeMillis();
    VMPtr<BoolArray> isDown(down);
    for (int32_t p = 0; p < isDown->length; ++p) {
        // queueEvent is called directly, so blocking and the input rectangle do not apply; the
        // release also clears the down flag.
        if ((*isDown)[p])
            queueEvent(int8_t(p), (*VMPtr<IntArray>(lastX))[p], (*VMPtr<IntArray>(lastY))[p],
                       RELEASED, now);
    }
}

bool PointerInputEventManager::setInputArea(int32_t x, int32_t y, int32_t width, int32_t height)
{
    _VM_clinit();
    VMSynchronized guard(areaLock);
    areaX = x;
    areaY = y;
    // Negative sizes are kept so refreshViewport can resolve them again: width -1 with a 240-wide
    // viewport gives areaWidth 240.
    requestedWidth = width;
    requestedHeight = height;
    areaWidth = width >= 0 ? width : viewportWidth();
    areaHeight = height >= 0 ? height : viewportHeight();
    return true;
}

void PointerInputEventManager::refreshViewport()
{
    _VM_clinit();
    // Only a size that follows the viewport is recomputed; the offsets are read each time, 0
    // without a canvas.
    if (requestedWidth < 0 || requestedHeight < 0)
        setInputArea(areaX, areaY, requestedWidth, requestedHeight);
    VMPtr<TqCanvas> canvas(TqCanvas::instance);
    offsetX = canvas ? canvas->getViewportOffsetX() : 0;
    offsetY = canvas ? canvas->getViewportOffsetY() : 0;
}

void PointerInputEventManager::init()
{
    _VM_clinit();
    {
        VMSynchronized guard(areaLock);
        requestedWidth = -1;
        requestedHeight = -1;
        areaWidth = viewportWidth();
        areaHeight = viewportHeight();
    }
    // Fresh arrays forget every pointer that was down, so its next drag becomes a press and a lone
    // release is dropped.
    newPointerTracking();
}

bool PointerInputEventManager::isZero(bool value)
{
    return !value;
}

} // namespace tq::input

VM_REGISTER_CLASS(tq::input::PointerInputEventManager_TQC_Event,
                  "tq.input.PointerInputEventManager$Event", "java.lang.Object",
                  "..\\src\\tq_input_PointerInputEventManager", nullptr);
// The manager is registered with initialisePointerInputEventManager, which creates its locks, base
// time and tracking.
VM_REGISTER_CLASS_NO_CREATOR(tq::input::PointerInputEventManager,
                             "tq.input.PointerInputEventManager", "java.lang.Object",
                             "..\\src\\tq_input_PointerInputEventManager",
                             &tq::input::initialisePointerInputEventManager);
