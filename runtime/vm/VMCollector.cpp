#include "vm/VMCollector.h"

#include <cstdio>
#include <cstring>

#include "com/tarquel/velto/vm/Finalizer.h"
#include "hal/memory.h"
#include "java/lang/Object.h"
#include "vm/VMBoot.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMThread.h"

using java::lang::Object;

namespace {

bool collecting = false;

// ---- Mark stack -----------------------------------------------------------------
// Objects marked but not yet traced. When it is full, an object is flagged
// SCAN_PENDING instead and found again by a walk of the visited objects, so
// marking needs neither recursion nor allocation. The stack is zero-filled
// static storage: its pages are only touched as deep as marking goes.

constexpr uint32_t kMarkStackCapacity = 1u << 16;
Object* markStack[kMarkStackCapacity];
bool markOverflowed = false;
// The room in use and how deep marking traces directly before it queues.
VMMarkLimits markLimits = {kMarkStackCapacity, 16};
uint32_t overflowWalks = 0;

// Traces one object's fields with the bits it was marked with.
inline void traceObject(Object* object)
{
    object->markReferences((object->flags & Object::MARKED) | Object::VISITED);
}

void drainMarkStack()
{
    while (_VM_markStack.top != markStack)
        traceObject(*--_VM_markStack.top);
}

// Traces until every marked object's fields are marked.
void traceMarked()
{
    struct Tracing {
        Tracing()
        {
            _VM_markStack.limit = markStack + markLimits.stackCapacity;
            _VM_markStack.depthLeft = markLimits.directDepth;
        }
        ~Tracing()
        {
            _VM_markStack.top = markStack;
            _VM_markStack.limit = nullptr;
            _VM_markStack.depthLeft = 0;
        }
    } scope;
    drainMarkStack();
    while (markOverflowed) {
        markOverflowed = false;
        ++overflowWalks;
        // Objects visited during the walk join the list behind it.
        for (Object* o = _VM_markStack.visitedHead; o; o = _VM_nextVisited(o)) {
            if (o->flags & Object::SCAN_PENDING) {
                o->flags &= ~Object::SCAN_PENDING;
                traceObject(o);
                drainMarkStack();
            }
        }
    }
}

// ---- Walks of the unreached objects -------------------------------------------
// The objects nothing reached lie in the list in the order they were made,
// and the system heap hands out blocks mostly in address order, so a walk
// of them runs through memory one way, a few hundred bytes a step: too far
// apart for the processor to see the stream and fetch ahead by itself, so
// each step would wait for memory. FetchAhead follows the walk and asks
// for the memory a few kilobytes further on in the direction it runs. A
// guess that misses costs a little bandwidth: a prefetch never faults.

class FetchAhead {
public:
    // The walk has stepped from one object to the next.
    void step(const Object* from, const Object* to)
    {
        const intptr_t here = reinterpret_cast<intptr_t>(to);
        const intptr_t way = here < reinterpret_cast<intptr_t>(from) ? -1 : 1;
        const intptr_t goal = (here + way * kDistance) & ~(kLine - 1);
        // The lines from the last one fetched up to the goal; after a turn
        // or a jump either way, only the few nearest the goal.
        intptr_t lines = (goal - fetched_) * way / kLine;
        if (way != way_ || lines > kMostLines || lines < -kMostLines) {
            way_ = way;
            lines = kRestartLines;
            fetched_ = goal - way * kRestartLines * kLine;
        }
        for (; lines > 0; --lines) {
            fetched_ += way * kLine;
            __builtin_prefetch(reinterpret_cast<const void*>(fetched_));
        }
    }

private:
    static constexpr intptr_t kLine = 64;
    static constexpr intptr_t kDistance = 4096;
    static constexpr intptr_t kMostLines = 16;
    static constexpr intptr_t kRestartLines = 4;

    intptr_t fetched_ = 0; // the last line asked for
    intptr_t way_ = 0;     // the direction of the walk: -1 or 1
};

// ---- Mark ---------------------------------------------------------------------

// Starts a collection's marking: a new visit mark, so that no object counts
// as visited, and an empty visited list.
void beginMarking(VMInstance* vm)
{
    _VM_markStack.visited ^= Object::VISIT_MARKS;
    _VM_markStack.gathering = true;
    _VM_markStack.finalizableSeen = false;
    _VM_markStack.unvisitedHead = vm->objectList;
    vm->objectList = nullptr;
    _VM_markStack.keptHead = _VM_markStack.visitedHead = _VM_markStack.visitedTail = nullptr;
}

// Marks everything reachable from the native, static and stack roots.
void markRoots(VMInstance* vm)
{
    _VM_nativeScope.roots().markAll(Object::MARKED | Object::VISITED);
    _VM_staticScope.roots().markAll(Object::MARKED | Object::VISITED);
    for (VMListNode* node = VMList_first(&vm->threadList); node; node = VMList_next(node))
        static_cast<VMThread*>(VMList_value(node))->stackScope.markAll(Object::MARKED | Object::VISITED);
}

// Keeps unreached objects that await finalization or are being built, with
// what they reach, without marking them reachable. What is left unreached
// loses MARKED, so that weak references to it are cleared.
void keepPendingObjects(VMInstance* vm)
{
    constexpr uint32_t kKept = Object::FINALIZATION_PENDING | Object::UNDER_CONSTRUCTION;
    VMMarkStack& m = _VM_markStack;
    bool finalizableSeen = m.finalizableSeen;
    Object* keptTail = nullptr;
    Object* next = nullptr;
    FetchAhead ahead;
    for (Object* o = m.unvisitedHead; o; o = next) {
        next = o->objNext;
        if (next)
            ahead.step(o, next);
        o->flags &= ~Object::MARKED;
        finalizableSeen |= (o->flags & Object::FINALIZATION_PENDING) != 0;
        if (o->flags & kKept) {
            // To the end of the kept list, so that the kept objects keep
            // their order: tracing takes them from there.
            _VM_unlinkGathered(o);
            o->objPrev = keptTail;
            o->objNext = nullptr;
            if (keptTail)
                keptTail->objNext = o;
            else
                m.keptHead = o;
            keptTail = o;
        }
    }
    if (finalizableSeen)
        vm->finalizableObjectsSeen = 1;
    // Each mark moves the kept list's head to the visited list: the head
    // itself, or one that an earlier kept object reached.
    Object* reachedTail = m.visitedTail;
    while (m.keptHead)
        _VM_mark(m.keptHead, Object::VISITED);
    // What was kept goes to the front, where the finalizer's pass finds it
    // first.
    if (reachedTail && m.visitedTail != reachedTail) {
        Object* keptFirst = reachedTail->objNext;
        keptFirst->objPrev = nullptr;
        m.visitedTail->objNext = m.visitedHead;
        m.visitedHead->objPrev = m.visitedTail;
        m.visitedHead = keptFirst;
        m.visitedTail = reachedTail;
    }
}

// Ends marking: the unvisited objects go back to the object list, for the
// sweep; the visited ones are kept aside until it is done. Both lists get
// the ends that marking left as they were.
Object* endMarking(VMInstance* vm)
{
    VMMarkStack& m = _VM_markStack;
    m.gathering = false;
    if (m.unvisitedHead)
        m.unvisitedHead->objPrev = nullptr;
    if (m.visitedTail)
        m.visitedTail->objNext = nullptr;
    vm->objectList = m.unvisitedHead;
    Object* visited = m.visitedHead;
    m.unvisitedHead = m.visitedHead = m.visitedTail = nullptr;
    return visited;
}

#ifndef NDEBUG
// Checks that marking traced every field of every live object: a field that a
// class forgot to list in VM_FIELDS kept its old stamp. A field is found in
// the object's block by its scope word (a reference is four words: vtable,
// link, scope, target; a field's link word holds its stamp). A local or
// static reference held in an object is refused too: it would be a root for
// the object's life and be unlinked from the wrong list when the object dies.
void checkFieldsTraced()
{
    constexpr uint32_t kWord = sizeof(uintptr_t);
    static_assert(sizeof(VMRef) == 4 * kWord, "a reference is four words");
    const uintptr_t instanceScope = reinterpret_cast<uintptr_t>(&_VM_instanceScope);
    const uintptr_t stackScope = reinterpret_cast<uintptr_t>(&_VM_stackScope);
    const uintptr_t staticScope = reinterpret_cast<uintptr_t>(&_VM_staticScope);
    for (Object* o = _VM_markStack.visitedHead; o; o = _VM_nextVisited(o)) {
        // Objects being built may hold fields not yet made.
        if (o->flags & Object::UNDER_CONSTRUCTION)
            continue;
        const auto* start = static_cast<const unsigned char*>(dynamic_cast<const void*>(o));
        uint32_t size = _VM_blockSize(start);
        for (uint32_t at = 0; at + 4 * kWord <= size; at += kWord) {
            uintptr_t words[4];
            std::memcpy(words, start + at, sizeof words);
            const char* fault = nullptr;
            if (words[2] == instanceScope && words[1] != _VM_markStamp)
                fault = "was not traced: list it in VM_FIELDS";
            else if (words[2] == stackScope || words[2] == staticScope)
                fault = "is a local or static reference: make it a VMField";
            if (!fault)
                continue;
            char message[256];
            std::snprintf(message, sizeof message, "Field at offset %u of a live %s %s", at,
                          o->getClass()->name, fault);
            _VM_glueError(message);
        }
    }
}
#endif

// ---- Sweep --------------------------------------------------------------------

// Destroys every object left in the object list: neither reached nor kept.
// Then the visited objects are the object list, behind anything a destructor
// made (which joined the list's head and is passed over, as it was reached
// by whatever made it).
void sweepObjects(VMInstance* vm, Object* visited)
{
    Object* next = nullptr;
    FetchAhead ahead;
    for (Object* o = vm->objectList; o; o = next) {
        next = o->objNext;
        if (next)
            ahead.step(o, next);
        delete o;
    }
    Object* made = vm->objectList;
    if (!made) {
        vm->objectList = visited;
        return;
    }
    Object* last = made;
    while (last->objNext)
        last = last->objNext;
    last->objNext = visited;
    if (visited)
        visited->objPrev = last;
}

// Deletes thread records that no Thread object owns and whose thread is
// neither running nor blocked; clears every record's out-of-memory report.
void sweepThreadRecords(VMInstance* vm)
{
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (VMListNode* node = VMList_first(&vm->threadList); node; node = VMList_next(node)) {
            auto* thread = static_cast<VMThread*>(VMList_value(node));
            thread->reportingOutOfMemory = 0;
            if (!thread->threadObject && !thread->isAlive()) {
                delete thread;
                deleted = true;
                break;
            }
        }
    }
}

// Wakes the finalizer for the objects left awaiting finalization; the
// first time, starts it. Then lets it run.
void runFinalizer(VMInstance* vm)
{
    if (!vm->finalizer)
        return;
    vm->finalizer->wake();
    if (vm->finalizerNotStarted) {
        vm->finalizerNotStarted = 0;
        vm->finalizer->start();
    }
    VMThread::yield();
}

} // namespace

uintptr_t _VM_markStamp = 0;

VMMarkStack _VM_markStack = {markStack, nullptr, 0, Object::VISITED, false, false,
                               nullptr, nullptr, nullptr, nullptr};

void _VM_pushMarkSlow(Object* object)
{
    if (_VM_markStack.limit) {
        object->flags |= Object::SCAN_PENDING;
        markOverflowed = true;
        return;
    }
    *_VM_markStack.top++ = object;
    traceMarked();
}

VMMarkLimits _VM_getMarkLimits()
{
    return markLimits;
}

VMMarkLimits _VM_setMarkLimits(VMMarkLimits limits)
{
    VMMarkLimits old = markLimits;
    markLimits.stackCapacity =
        limits.stackCapacity < 1 ? 1
        : limits.stackCapacity > kMarkStackCapacity ? kMarkStackCapacity
                                                     : limits.stackCapacity;
    markLimits.directDepth = limits.directDepth < 0 ? 0 : limits.directDepth;
    return old;
}

uint32_t _VM_getMarkOverflowWalks()
{
    return overflowWalks;
}

void _VM_runCollector(VMInstance* vm)
{
    if (!vm || vm->bootPhase < VM_PHASE_FIRST_COLLECTION || collecting)
        return;
    collecting = true;
    bool yieldWasDisabled = VMThread::isYieldDisabled();
    VMThread::disableYield();
    vm->finalizableObjectsSeen = 0;
    ++_VM_markStamp;

    beginMarking(vm);
    markRoots(vm);
    keepPendingObjects(vm);
#ifndef NDEBUG
    checkFieldsTraced();
#endif
    Object* visited = endMarking(vm);

    _VM_weakScope.roots().clearUnmarked();
    sweepObjects(vm, visited);
    sweepThreadRecords(vm);

    HAL_compactHeap();
    ++vm->collectionCounter;
    if (!yieldWasDisabled)
        VMThread::enableYield();
    collecting = false;

    // Waking takes the finalizer's monitor, which may have to yield.
    if (vm->finalizableObjectsSeen)
        runFinalizer(vm);
}
