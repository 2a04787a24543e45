#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "java/lang/Thread.h"
#include "support/VMFixture.h"
#include "vm/VMArray.h"
#include "vm/VMBoot.h"
#include "vm/VMCollector.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMThread.h"

namespace vmtest {

// Logs its destruction by tag; holds two reference fields.
class Tracked : public virtual java::lang::Object {
    VM_CLASS(Tracked, java::lang::Object)

    ~Tracked() override { destroyed += tag; }

    static VMPtr<Tracked> make(char tag, VMPtr<Tracked> next = nullptr)
    {
        VMPtr<Tracked> t = newInstance();
        t->tag = tag;
        t->next = next;
        return t;
    }

    static std::string destroyed;
    char tag = '?';
    VMField<Tracked> next;
    VMField<Tracked> side;

    VM_FIELDS(next, side)
};
std::string Tracked::destroyed;

// Holds no reference of its own, only the one it inherits.
class TrackedHeir : public Tracked {
    VM_CLASS(TrackedHeir, Tracked)
};

// Holds no reference at all.
class Leaf : public virtual java::lang::Object {
    VM_CLASS(Leaf, java::lang::Object)
    int32_t value = 0;
};

// Leaves a new object to a static reference when it is destroyed.
class Bequeathing : public virtual java::lang::Object {
    VM_CLASS(Bequeathing, java::lang::Object)
    ~Bequeathing() override { heir = Tracked::make('h'); }
    VM_STATIC(Tracked, heir);
};

} // namespace vmtest

VM_REGISTER_CLASS_NO_CREATOR(vmtest::Bequeathing, "vmtest.Bequeathing", "java.lang.Object",
                             "vmtest/Bequeathing", nullptr);
VM_REGISTER_CLASS_NO_CREATOR(vmtest::Tracked, "vmtest.Tracked", "java.lang.Object",
                             "vmtest/Tracked", nullptr);
VM_REGISTER_CLASS_NO_CREATOR(vmtest::TrackedHeir, "vmtest.TrackedHeir", "vmtest.Tracked",
                             "vmtest/TrackedHeir", nullptr);
VM_REGISTER_CLASS_NO_CREATOR(vmtest::Leaf, "vmtest.Leaf", "java.lang.Object", "vmtest/Leaf",
                             nullptr);

namespace {

using java::lang::Object;
using vmtest::Tracked;

class VMCollector : public VMFixture {
protected:
    // Objects an earlier test left behind go first, so each test counts only
    // its own.
    void SetUp() override
    {
        collect();
        Tracked::destroyed.clear();
    }
    static void collect() { _VM_collectGarbage(_VM_instance); }
};

// Room for a large object graph, made without a collection per allocation
// even in stress mode (which would make building it quadratic); the limits
// and the stress mode come back at the end.
class LargeHeap {
public:
    LargeHeap() : saved_(_VM_getHeapState())
    {
        VMHeapState roomy = saved_;
        roomy.currentLimit = roomy.maximumLimit = 1024u << 20;
        _VM_setHeapState(roomy);
        _VM_setCollectOnEveryAllocation(false);
    }
    ~LargeHeap()
    {
        VMHeapState now = _VM_getHeapState();
        now.currentLimit = saved_.currentLimit;
        now.maximumLimit = saved_.maximumLimit;
        _VM_setHeapState(now);
        _VM_setCollectOnEveryAllocation(VMFixture_gcStress());
    }
    // The stress mode again, for the collections under test.
    static void restoreStress() { _VM_setCollectOnEveryAllocation(VMFixture_gcStress()); }

private:
    VMHeapState saved_;
};

TEST_F(VMCollector, AnUnrootedObjectDies)
{
    VM_SKIP_UNDER_GC_STRESS();
    uint32_t before = _VM_instance->collectionCounter;
    Tracked::make('a');
    collect();
    EXPECT_EQ(Tracked::destroyed, "a");
    EXPECT_EQ(_VM_instance->collectionCounter, before + 1);
}

TEST_F(VMCollector, ARootedChainLives)
{
    VMPtr<Tracked> head = Tracked::make('a', Tracked::make('b', Tracked::make('c')));
    collect();
    EXPECT_EQ(Tracked::destroyed, "");
    head->next->next = nullptr;
    collect();
    EXPECT_EQ(Tracked::destroyed, "c");
}

VM_STATIC(Tracked, held);

TEST_F(VMCollector, StaticAndNativeReferencesAreRoots)
{
    VMNative<Tracked> native;
    held = Tracked::make('s');
    native = Tracked::make('n');
    collect();
    EXPECT_EQ(Tracked::destroyed, "");
    held = nullptr;
    native = nullptr;
    collect();
    EXPECT_EQ(Tracked::destroyed.size(), 2u);
}

TEST_F(VMCollector, ACycleDies)
{
    {
        VMPtr<Tracked> a = Tracked::make('a');
        a->next = Tracked::make('b', a);
    }
    collect();
    EXPECT_EQ(Tracked::destroyed.size(), 2u);
}

TEST_F(VMCollector, AnObjectUnderConstructionSurvivesWithWhatItReferences)
{
    Tracked* building;
    {
        VMPtr<Tracked> t = Tracked::make('a', Tracked::make('b'));
        t->flags |= Object::UNDER_CONSTRUCTION;
        building = t.get();
    }
    collect();
    EXPECT_EQ(Tracked::destroyed, "");
    _VM_endConstruction(building);
    collect();
    EXPECT_EQ(Tracked::destroyed.size(), 2u);
}

TEST_F(VMCollector, WeakReferencesToDeadObjectsAreCleared)
{
    VMWeak<Tracked> weakToDead;
    VMWeak<Tracked> weakToLive;
    VMPtr<Tracked> live = Tracked::make('l');
    weakToDead = Tracked::make('d');
    weakToLive = live;
    collect();
    EXPECT_TRUE(weakToDead.isNull());
    EXPECT_EQ(weakToLive.get(), live.get());
    EXPECT_EQ(Tracked::destroyed, "d");
}

TEST_F(VMCollector, AnObjectKeptOnlyForFinalizationSurvivesButItsWeakReferenceIsCleared)
{
    VMWeak<Tracked> weak;
    Tracked* pending;
    {
        VMPtr<Tracked> t = Tracked::make('p', Tracked::make('q'));
        t->flags |= Object::FINALIZATION_PENDING;
        weak = t;
        pending = t.get();
    }
    // The finalizer must not take the object away from this test.
    _VM_instance->finalizerNotStarted = 0;
    collect();
    EXPECT_TRUE(weak.isNull());
    EXPECT_EQ(Tracked::destroyed, "");
    EXPECT_EQ(_VM_instance->finalizableObjectsSeen, 1);
    EXPECT_FALSE(pending->flags & Object::MARKED);
    pending->flags &= ~Object::FINALIZATION_PENDING;
    collect();
    EXPECT_EQ(Tracked::destroyed.size(), 2u);
    EXPECT_EQ(_VM_instance->finalizableObjectsSeen, 0);
}

TEST_F(VMCollector, ALocalOfASleepingThreadSurvives)
{
    bool holding = false;
    bool release = false;
    VMTestThread sleeper([&] {
        VMPtr<Tracked> mine = Tracked::make('m');
        holding = true;
        while (!release)
            VMThread::sleep(VMThread::current(), 5);
    });
    ASSERT_TRUE(VMFixture_sleepUntil([&] { return holding; }));
    collect();
    EXPECT_EQ(Tracked::destroyed, "");
    release = true;
    EXPECT_TRUE(sleeper.join());
    collect();
    EXPECT_EQ(Tracked::destroyed, "m");
}

TEST_F(VMCollector, NothingIsCollectedBeforeTheBootHasReachedItsFirstCollection)
{
    uint32_t before = _VM_instance->collectionCounter;
    _VM_instance->bootPhase = VM_PHASE_FIRST_COLLECTION - 1;
    Tracked::make('a');
    collect();
    _VM_instance->bootPhase = VM_PHASE_BOOT_CLASS;
    EXPECT_EQ(Tracked::destroyed, "");
    EXPECT_EQ(_VM_instance->collectionCounter, before);
    collect();
    EXPECT_EQ(Tracked::destroyed, "a");
}

TEST_F(VMCollector, AFinishedThreadsRecordGoesWithItsThreadObject)
{
    VMThread* record;
    {
        VMPtr<java::lang::Thread> t = java::lang::Thread::newInstance();
        t->init();
        record = t->vmThread;
        t->start();
        ASSERT_TRUE(VMFixture_sleepUntil([&] { return !t->isAlive(); }));
        collect();
        EXPECT_EQ(t->vmThread, record) << "a record owned by a live reference stays";
    }
    auto listed = [&] {
        for (VMListNode* n = VMList_first(&_VM_instance->threadList); n; n = VMList_next(n))
            if (VMList_value(n) == record)
                return true;
        return false;
    };
    EXPECT_TRUE(listed());
    collect();
    EXPECT_FALSE(listed());
}

// Walks the object list, checking its links both ways; answers the objects
// in it.
std::set<Object*> listedObjects()
{
    std::set<Object*> listed;
    Object* prev = nullptr;
    for (Object* o = _VM_instance->objectList; o; prev = o, o = o->objNext) {
        EXPECT_EQ(o->objPrev, prev);
        if (!listed.insert(o).second) {
            ADD_FAILURE() << "an object is listed twice";
            break;
        }
    }
    return listed;
}

// Marking reorders the object list into the order of its visits; after each
// collection the list still holds every survivor once, linked both ways, and
// nothing that died.
TEST_F(VMCollector, TheObjectListHoldsEverySurvivorOnceWithLinksBothWays)
{
    constexpr int32_t kLive = 30;
    VMPtr<VMArray<Tracked>> live = VMArray<Tracked>::newArray(kLive);
    // Garbage between the survivors, which are held last first, so that
    // marking visits them against the order of the list.
    for (int32_t i = kLive - 1; i >= 0; --i) {
        Tracked::make('g');
        live->set(i, Tracked::make('l'));
    }
    Tracked* building;
    {
        VMPtr<Tracked> t = Tracked::make('b', Tracked::make('c'));
        t->flags |= Object::UNDER_CONSTRUCTION;
        building = t.get();
    }
    Tracked::make('g');
    for (int32_t round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        collect();
        std::set<Object*> listed = listedObjects();
        EXPECT_TRUE(listed.count(building));
        EXPECT_TRUE(listed.count(live.get()));
        int32_t firstHeld = 0;
        for (int32_t i = 0; i < kLive; ++i) {
            if (Tracked* t = live->get(i).get()) {
                EXPECT_TRUE(listed.count(t)) << i;
                firstHeld += t->tag == 'l';
            }
        }
        EXPECT_EQ(std::count(Tracked::destroyed.begin(), Tracked::destroyed.end(), 'l'), kLive - firstHeld);
        EXPECT_EQ(std::count(Tracked::destroyed.begin(), Tracked::destroyed.end(), 'n'), 0);
        EXPECT_EQ(std::count(Tracked::destroyed.begin(), Tracked::destroyed.end(), 'g'), kLive + 1);
        // A survivor in three dies before the next round, and a new one
        // takes its place at the head of the list.
        for (int32_t i = round; i < kLive; i += 3)
            live->set(i, round % 2 ? Tracked::make('n') : nullptr);
    }
    _VM_endConstruction(building);
    collect();
    EXPECT_NE(Tracked::destroyed.find('b'), std::string::npos);
    EXPECT_NE(Tracked::destroyed.find('c'), std::string::npos);
}

// An object made while the sweep destroys another is held by what made it:
// it outlives that collection and joins the list.
TEST_F(VMCollector, AnObjectMadeByADestructorDuringTheSweepSurvivesIt)
{
    VM_SKIP_UNDER_GC_STRESS();
    VMPtr<Tracked> survivor = Tracked::make('s');
    vmtest::Bequeathing::newInstance();
    Tracked::make('g');
    collect();
    ASSERT_TRUE(vmtest::Bequeathing::heir.get());
    EXPECT_EQ(Tracked::destroyed, "g");
    std::set<Object*> listed = listedObjects();
    EXPECT_TRUE(listed.count(vmtest::Bequeathing::heir.get()));
    EXPECT_TRUE(listed.count(survivor.get()));
    vmtest::Bequeathing::heir = nullptr;
    collect();
    EXPECT_EQ(Tracked::destroyed, "gh");
}

// Objects of classes that trace nothing (no reference field anywhere in the
// class, or a primitive array) are marked without being traced; a class that
// only inherits its references still has them traced.
TEST_F(VMCollector, OnlyObjectsThatHoldNoReferenceGoUntraced)
{
    struct Case {
        const char* name;
        VMPtr<Object> object;
        bool holdsNoReference;
    };
    VMPtr<vmtest::TrackedHeir> heir = vmtest::TrackedHeir::newInstance();
    const Case cases[] = {
        {"plain object", _VM_newObject(), true},
        {"class without fields", vmtest::Leaf::newInstance(), true},
        {"class with a field", Tracked::make('t'), false},
        {"class that inherits its field", heir, false},
        {"int array", VMArray<int32_t>::newArray(2), true},
        {"reference array", VMArray<Tracked>::newArray(2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.object->flags & Object::NO_REFERENCES) != 0, c.holdsNoReference) << c.name;
    heir->next = Tracked::make('i');
    collect();
    EXPECT_EQ(Tracked::destroyed, "");
    EXPECT_EQ(heir->next->tag, 'i');
}

TEST_F(VMCollector, StressModeCollectsOnEveryAllocation)
{
    if (!_VM_setCollectOnEveryAllocation(true))
        GTEST_SKIP() << "stress mode exists in debug builds only";
    uint32_t before = _VM_instance->collectionCounter;
    {
        VMPtr<Tracked> head = Tracked::make('a');
        Tracked::make('x');
        head->next = Tracked::make('b');
        EXPECT_EQ(Tracked::destroyed, "x");
        EXPECT_EQ(head->next->tag, 'b');
    }
    _VM_setCollectOnEveryAllocation(false);
    EXPECT_GE(_VM_instance->collectionCounter, before + 3);
}

} // namespace

// Marking follows a chain of any length without using the C stack per link.
TEST_F(VMCollector, AChainOfAMillionObjectsIsMarkedAndThenFreed)
{
    constexpr size_t kLength = 1000000;
    LargeHeap heap;
    VMPtr<Tracked> head;
    for (size_t i = 0; i < kLength; ++i)
        head = Tracked::make('c', head);
    LargeHeap::restoreStress();
    collect();
    EXPECT_EQ(Tracked::destroyed, "");
    head = nullptr;
    collect();
    EXPECT_EQ(Tracked::destroyed.size(), kLength);
}

// An array of more elements than the mark stack holds, reached as deep as
// marking traces directly, so that it queues every element: what does not
// fit on the stack is found again by a walk of the objects, with everything
// it references.
TEST_F(VMCollector, AnArrayWiderThanTheMarkStackIsTracedWhole)
{
    const VMMarkLimits limits = _VM_getMarkLimits();
    const int32_t kWidth = int32_t(limits.stackCapacity) * 4 + 1;
    const int32_t kDepth = limits.directDepth;
    using ObjectArray = VMArray<Object>;
    LargeHeap heap;
    VMPtr<VMArray<Tracked>> wide = VMArray<Tracked>::newArray(kWidth);
    for (int32_t i = 0; i < kWidth; ++i)
        wide->set(i, Tracked::make('e', Tracked::make('f')));
    VMPtr<ObjectArray> outer = ObjectArray::newArray(1);
    outer->set(0, wide);
    for (int32_t level = 1; level < kDepth; ++level) {
        VMPtr<ObjectArray> above = ObjectArray::newArray(1);
        above->set(0, outer);
        outer = above;
    }
    wide = nullptr;
    LargeHeap::restoreStress();
    uint32_t walksBefore = _VM_getMarkOverflowWalks();
    collect();
    EXPECT_GT(_VM_getMarkOverflowWalks(), walksBefore);
    EXPECT_EQ(Tracked::destroyed, "");
    VMPtr<Object> at = outer;
    for (int32_t level = 0; level < kDepth; ++level)
        at = vm_cast<ObjectArray>(at)->get(0);
    wide = vm_cast<VMArray<Tracked>>(at);
    for (int32_t i = 0; i < kWidth; ++i)
        ASSERT_EQ(wide->get(i)->next->tag, 'f') << i;
    wide = nullptr;
    at = nullptr;
    outer = nullptr;
    collect();
    EXPECT_EQ(Tracked::destroyed.size(), 2u * uint32_t(kWidth));
}

namespace {

// Marking with a mark stack of one entry and no direct tracing, so nearly
// every object overflows the stack and is found again by a walk of the
// objects; the limits come back at the end.
class TinyMarkLimits {
public:
    TinyMarkLimits() : saved_(_VM_setMarkLimits({1, 0})) {}
    ~TinyMarkLimits() { _VM_setMarkLimits(saved_); }

private:
    VMMarkLimits saved_;
};

// A chain whose links also reference the link after next, so that tracing
// a link queues two objects and overflows a stack of one.
VMPtr<Tracked> chainOf(size_t length, char tag)
{
    VMPtr<Tracked> head;
    for (size_t i = 0; i < length; ++i) {
        VMPtr<Tracked> link = Tracked::make(tag, head);
        if (head)
            link->side = head->next;
        head = link;
    }
    return head;
}

bool anyObjectAwaitsScan()
{
    for (Object* o = _VM_instance->objectList; o; o = o->objNext) {
        if (o->flags & Object::SCAN_PENDING)
            return true;
    }
    return false;
}

} // namespace

// Graphs that overflow the mark stack at almost every object keep exactly
// what they reach, and leave no object flagged for a rescan.
TEST_F(VMCollector, MarkingThroughAnOverflowingStackKeepsWhatIsReachable)
{
    struct Shape {
        const char* name;
        size_t objects;
        VMPtr<Object> (*build)();
    };
    const Shape shapes[] = {
        {"chain", 200, [] { return VMPtr<Object>(chainOf(200, 'c')); }},
        {"cycle", 50,
         [] {
             VMPtr<Tracked> head = chainOf(50, 'y');
             VMPtr<Tracked> last = head;
             while (last->next)
                 last = last->next;
             last->next = head;
             return VMPtr<Object>(head);
         }},
        {"array of chains", 120,
         [] {
             VMPtr<VMArray<Tracked>> array = VMArray<Tracked>::newArray(40);
             for (int32_t i = 0; i < 40; ++i)
                 array->set(i, chainOf(3, 'a'));
             return VMPtr<Object>(array);
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Tracked::destroyed.clear();
        TinyMarkLimits tiny;
        VMPtr<Object> root = shape.build();
        uint32_t walksBefore = _VM_getMarkOverflowWalks();
        collect();
        EXPECT_GT(_VM_getMarkOverflowWalks(), walksBefore);
        EXPECT_EQ(Tracked::destroyed, "");
        EXPECT_FALSE(anyObjectAwaitsScan());
        root = nullptr;
        collect();
        EXPECT_EQ(Tracked::destroyed.size(), shape.objects);
    }
}

// What only a pending object reaches survives through the rescan too, and
// is not counted as reachable there: weak references to it are cleared.
TEST_F(VMCollector, AnOverflowingTraceFromAPendingObjectKeepsItsChainUnmarked)
{
    struct Case {
        const char* name;
        uint32_t flag;
    };
    for (Case c : {Case{"under construction", Object::UNDER_CONSTRUCTION},
                   Case{"awaiting finalization", Object::FINALIZATION_PENDING}}) {
        SCOPED_TRACE(c.name);
        Tracked::destroyed.clear();
        TinyMarkLimits tiny;
        _VM_instance->finalizerNotStarted = 0; // the finalizer keeps out of this
        VMWeak<Tracked> deep;
        Tracked* pending;
        {
            VMPtr<Tracked> tail = chainOf(30, 't');
            deep = tail;
            VMPtr<Tracked> head = Tracked::make('h', chainOf(30, 'm'));
            VMPtr<Tracked> last = head;
            while (last->next)
                last = last->next;
            last->next = tail;
            head->flags |= c.flag;
            pending = head.get();
        }
        collect();
        EXPECT_EQ(Tracked::destroyed, "");
        EXPECT_TRUE(deep.isNull());
        EXPECT_FALSE(anyObjectAwaitsScan());
        pending->flags &= ~c.flag;
        collect();
        EXPECT_EQ(Tracked::destroyed.size(), 61u);
    }
}
