#pragma once
// The tracing collector: stop-the-world mark and sweep over the list of all
// objects.
//
// Roots are the references of the native and static scopes and of every
// thread's stack scope; fields are traced through markReferences, which
// queues each newly marked object on a preallocated mark stack (when it is
// full, the object is flagged SCAN_PENDING and found by a walk of the visited
// objects), so marking uses no C stack per object. Objects of classes that
// trace nothing (NO_REFERENCES) are marked without the call. Each visit moves
// its object from the object list to the list of visited objects, so the
// sweep walks only what nothing reached, and the marks of one collection need
// no clearing before the next (the visit mark alternates). Debug builds check
// after marking that every field of a live object was traced. Objects
// awaiting finalization (FINALIZATION_PENDING) and objects still under
// construction survive with everything they reach, but count as unreachable
// for weak references; they go to the front of the survivors (objects a
// destructor made during the sweep come before them). The collector
// runs on the thread that asked for it, under the VM lock, with yielding
// disabled, so no reference changes while it runs. It allocates nothing, and
// never moves an object in memory.
//
// Invariants: after a collection every object in the list carries the visit
// mark of that collection (or none, when made since), and MARKED exactly when
// a root reached it; every object not visited by marking is destroyed; a
// thread record is deleted only when no Thread object owns it and its thread
// is neither running nor blocked.

#include <cstdint>

struct VMInstance;

// One full collection; nothing before boot phase 12. This is the heap's
// collect hook unless a test replaces it; callers use _VM_collectGarbage.
void _VM_runCollector(VMInstance* vm);

// How far marking goes before it queues and before its queue overflows: the
// room of the mark stack (at most its preallocated size; at least 1) and how
// many objects deep it traces directly. Tests make them small to drive the
// overflow path; the setter returns the limits it replaced.
struct VMMarkLimits {
    uint32_t stackCapacity;
    int32_t directDepth;
};
VMMarkLimits _VM_getMarkLimits();
VMMarkLimits _VM_setMarkLimits(VMMarkLimits limits);
// Walks of the visited objects for objects that found the mark stack full,
// since the process started.
uint32_t _VM_getMarkOverflowWalks();
