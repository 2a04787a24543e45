#pragma once
// java.lang.Object: the root of every class, a virtual base placed at the end
// of each object so that one object has exactly one Object part.
//
// The Object part carries what the VM needs of every object:
//   objNext, objPrev  its place in the VM's list of all objects: those made
//                     since the last collection, newest first, then the ones
//                     it kept, in the order it visited them;
//   monitorOwner, monitorCount, monitorLock
//                     the monitor: thin (owner and recursion count) until a
//                     second thread contends or the owner waits, then backed by
//                     a platform lock that stays with the object;
//   flags             collector and construction bits (below).
// A new Object part starts with flags MARKED | UNDER_CONSTRUCTION; the creator
// clears UNDER_CONSTRUCTION with _VM_endConstruction once the object is held by
// a reference. MARKED stays as the last collection that visited the object
// left it (new objects count as reached until then). VISITED and VISITED_ALT
// take turns as the visit mark, one per collection: every survivor carries the
// mark of the collection it survived, so none has to be cleared before the
// next one.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "vm/VMClassGlue.h"
#include "vm/VMPtr.h"

class VMThread;
struct HALLock;

namespace java::lang {

class Class;
class String;

class Object {
public:
    enum Flags : uint32_t {
        MARKED = 0x01,               // reached from a root in the last collection
        VISITED = 0x02,              // visit mark of every other collection
        FINALIZATION_PENDING = 0x04, // kept alive until finalize has run
        FINALIZED = 0x08,            // finalize has run
        UNDER_CONSTRUCTION = 0x10,   // kept alive while being built
        SCAN_PENDING = 0x20,         // marked while the mark stack was full
        VISITED_ALT = 0x40,          // visit mark of the collections between
        VISIT_MARKS = VISITED | VISITED_ALT,
        NO_REFERENCES = 0x80,        // its class traces nothing: never traced
    };

    Object();
    virtual ~Object();

    // Identity: the address of the Object part, truncated to 32 bits.
    virtual int32_t hashCode();
    virtual bool equals(VMPtr<Object> other);
    // Dotted class name, "@", lower-case hexadecimal hash code.
    virtual VMPtr<String> toString();
    virtual void finalize();
    // Marks every reference field with bits; VM_FIELDS generates the
    // override, which marks the base's fields first.
    virtual void markReferences(uint32_t) {}
    virtual Class* getClass();

    // The no-argument constructor body.
    VMPtr<Object> init();

    // Monitor waits and wake-ups; the caller must own the monitor, else
    // IllegalMonitorStateException. wait(0) waits without limit; a negative
    // time throws IllegalArgumentException.
    void wait(int64_t timeout);
    void wait();
    void notify();
    void notifyAll();

    VM_CLASS_RECORD_(Object, Object)
    static VMPtr<Object> newInstance();

    // Objects live on the VM heap; a failed allocation throws OutOfMemoryError.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

private:
    void wait_(int64_t timeout);

public:
    Object* objNext;
    Object* objPrev;
    VMThread* monitorOwner;
    int32_t monitorCount;
    HALLock* monitorLock;
    uint32_t flags;
};

} // namespace java::lang

// The collector's marking state. An object newly marked is traced at once
// while the trace is less than a few objects deep (cheapest: its memory was
// just touched), else it is queued on the mark stack; so marking uses a
// bounded amount of C stack. Outside a trace (limit null), and when the stack
// is full, _VM_pushMarkSlow takes the object: it starts a trace, or flags the
// object for a rescan.
//
// While a collection marks, the objects are in three lists of the same links
// as the object list: those not visited yet (the object list, handed over
// whole when marking starts), those kept for finalization or construction
// but not traced yet, and those visited, in the order of their visits. Each
// visit moves its object to the end of the visited list, so what is left
// unvisited at the end is exactly what nothing reached: the sweep walks only
// that, never the live objects. After one collection the object list is in
// visit order, so each visit of the next usually takes the unvisited list's
// head.
struct VMMarkStack {
    java::lang::Object** top;
    java::lang::Object** limit; // null while no trace is running
    int32_t depthLeft;          // direct traces still allowed below this one
    uint32_t visited;           // the visit mark of this or the last collection
    bool gathering;             // visited objects move to the visited list
    bool finalizableSeen;       // a visited object awaits finalization
    java::lang::Object* unvisitedHead;
    java::lang::Object* keptHead;
    java::lang::Object* visitedHead;
    java::lang::Object* visitedTail;
};
extern VMMarkStack _VM_markStack;
void _VM_pushMarkSlow(java::lang::Object* object);
// The stamp _VM_markField leaves on each traced field: new in each collection.
extern uintptr_t _VM_markStamp;

// Ends construction: the object may now be collected when unreachable.
inline void _VM_endConstruction(java::lang::Object* object)
{
    object->flags &= ~java::lang::Object::UNDER_CONSTRUCTION;
}

// Ends the construction of an object made as an X, and records when X traces
// no reference (its markReferences is Object's), so that marking skips it.
template<class X>
inline void _VM_endConstructionAs(java::lang::Object* object)
{
    using java::lang::Object;
    constexpr bool tracesNothing =
        std::is_same_v<decltype(&X::markReferences), void (Object::*)(uint32_t)>;
    const uint32_t noReferences = tracesNothing ? Object::NO_REFERENCES : 0u;
    object->flags = (object->flags & ~Object::UNDER_CONSTRUCTION) | noReferences;
}

// Takes an object out of the unvisited or the kept list. A list's head is
// found by comparison, not by its link back, which is left as it was when the
// head is taken: the new head's link back is never read while marking runs.
inline void _VM_unlinkGathered(java::lang::Object* object)
{
    VMMarkStack& m = _VM_markStack;
    java::lang::Object* next = object->objNext;
    if (object == m.unvisitedHead) {
        m.unvisitedHead = next;
    } else if (object == m.keptHead) {
        m.keptHead = next;
    } else {
        java::lang::Object* prev = object->objPrev;
        prev->objNext = next;
        if (next)
            next->objPrev = prev;
    }
}

// Moves a newly visited object to the end of the visited list. The tail's
// link forward is left as it was (walks of the list stop at the tail), and
// links that already hold the right object are not written again: once the
// object list is in visit order, a visit writes only the object's flags.
inline void _VM_moveToVisited(java::lang::Object* object)
{
    VMMarkStack& m = _VM_markStack;
    _VM_unlinkGathered(object);
    java::lang::Object* tail = m.visitedTail;
    if (object->objPrev != tail)
        object->objPrev = tail;
    if (__builtin_expect(tail != nullptr, 1)) {
        if (tail->objNext != object)
            tail->objNext = object;
    } else {
        m.visitedHead = object;
    }
    m.visitedTail = object;
}

// The visited object after o; null after the tail.
inline java::lang::Object* _VM_nextVisited(const java::lang::Object* o)
{
    return o == _VM_markStack.visitedTail ? nullptr : o->objNext;
}

// Marks an object (MARKED when bits hold it, and the visit mark) and, on its
// first visit in this collection, traces its fields, at once or through the
// mark stack.
inline void _VM_mark(java::lang::Object* object, uint32_t bits)
{
    using java::lang::Object;
    const uint32_t flags = object->flags;
    if (flags & _VM_markStack.visited)
        return;
    object->flags = (flags & ~Object::VISIT_MARKS) | (bits & Object::MARKED) | _VM_markStack.visited;
    if (_VM_markStack.gathering) {
        if (__builtin_expect(flags & Object::FINALIZATION_PENDING, 0))
            _VM_markStack.finalizableSeen = true;
        _VM_moveToVisited(object);
    }
    if (flags & Object::NO_REFERENCES)
        return;
    if (_VM_markStack.depthLeft > 0) {
        --_VM_markStack.depthLeft;
        object->markReferences(bits);
        ++_VM_markStack.depthLeft;
    } else if (__builtin_expect(_VM_markStack.top < _VM_markStack.limit, 1)) {
        *_VM_markStack.top++ = object;
    } else {
        _VM_pushMarkSlow(object);
    }
}

// Marks the objects of a reference array. While the objects come in the
// object list's order and trace nothing, which is the common case once a
// collection has put the list in visit order, each visit only moves the
// visited list's end by one: the list's ends stay in registers until an
// object needs the general path.
template<class Element>
inline void _VM_markArray(Element* const* slots, int32_t length, uint32_t bits)
{
    using java::lang::Object;
    VMMarkStack& m = _VM_markStack;
    const uint32_t visited = m.visited;
    const uint32_t reached = (bits & Object::MARKED) | visited;
    Object* head = m.unvisitedHead;
    Object* tail = m.visitedTail;
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < length; i++) {
        // The elements lie wherever they were made: each is asked for a few
        // slots ahead, so that marking does not wait on each in turn.
        if (i + kAhead < length) {
            if (const Element* ahead = slots[i + kAhead]) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        Element* element = slots[i];
        if (!element)
            continue;
        Object* object = static_cast<Object*>(element);
        const uint32_t flags = object->flags;
        if (flags & visited)
            continue;
        constexpr uint32_t kLeaf = Object::NO_REFERENCES | Object::FINALIZATION_PENDING;
        if ((flags & kLeaf) == Object::NO_REFERENCES && object == head && tail && object->objPrev == tail &&
            tail->objNext == object && m.gathering) {
            object->flags = (flags & ~Object::VISIT_MARKS) | reached;
            head = object->objNext;
            tail = object;
            continue;
        }
        m.unvisitedHead = head;
        m.visitedTail = tail;
        _VM_mark(object, bits);
        head = m.unvisitedHead;
        tail = m.visitedTail;
    }
    m.unvisitedHead = head;
    m.visitedTail = tail;
}

// Marks the target of a field, if any; debug builds stamp the field as
// traced, for the check that follows marking.
template<class T>
inline void _VM_markField(VMField<T>& field, uint32_t bits)
{
#ifndef NDEBUG
    field.setVisitStamp(_VM_markStamp);
#endif
    if (T* target = field.get())
        _VM_mark(target, bits);
}

// Marks the targets of the fields that VM_FIELDS lists.
template<class... Fields>
inline void _VM_markFields(uint32_t bits, Fields&... fields)
{
    (_VM_markField(fields, bits), ...);
}

// The creation of a plain object.
VMPtr<java::lang::Object> _VM_newObject();

// Class completes the Object part's inline members (class records' state).
#include "java/lang/Class.h"
